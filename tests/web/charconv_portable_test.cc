// The web build's float-to-text and text-to-double, built without the
// floating-point <charconv> its compiler lacks, against the standard
// library's on this native build: floats with few digits, the powers of
// two where the gap below halves, and a spread of bit patterns over the
// whole finite range, in fixed, scientific and general form.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "web/charconv_portable.h"

namespace {

// kGeneral selects the overload that takes no format argument, which picks fixed or scientific for
// each value by length. The enumerator's number is what a failure prints after "form".
enum class Form { kGeneral, kFixed, kScientific };

std::string Standard(float value, Form form) {
  // Shortest fixed text stays below 64 characters: the largest float has 39 digits, and the
  // smallest subnormal, 1e-45, takes 47 characters.
  std::array<char, 64> buffer{};
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  const std::to_chars_result result =
      form == Form::kGeneral ? std::to_chars(first, last, value)
      : form == Form::kFixed ? std::to_chars(first, last, value, std::chars_format::fixed)
                             : std::to_chars(first, last, value, std::chars_format::scientific);
  return std::string(first, result.ptr);
}

std::string Portable(float value, Form form) {
  std::array<char, 64> buffer{};
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  const std::to_chars_result result =
      form == Form::kGeneral ? portable_charconv::ToChars(first, last, value)
      : form == Form::kFixed
          ? portable_charconv::ToChars(first, last, value, std::chars_format::fixed)
          : portable_charconv::ToChars(first, last, value, std::chars_format::scientific);
  return std::string(first, result.ptr);
}

// ASSERT_EQ returns from this helper only, so a mismatch skips the value's remaining forms while
// the calling test's loop goes on to its next value.
void ExpectSameAsStandard(float value) {
  for (const Form form : {Form::kGeneral, Form::kFixed, Form::kScientific}) {
    ASSERT_EQ(Portable(value, form), Standard(value, form))
        << "form " << static_cast<int>(form) << ", bits 0x" << std::hex
        << std::bit_cast<std::uint32_t>(value);
  }
}

// Expected texts are literals here, not Standard's output. 123456790.0f is stored as 123456792,
// and fixed form writes that exact integer. For 1e10f general form prefers five characters to
// eleven; 0.001 ties with 1e-03 at five, and the tie goes to fixed.
TEST(PortableCharconv, WritesTableValuesAsTheyAreTyped) {
  const struct {
    float value;
    const char* fixed;
    const char* general;
  } cases[] = {{0.0f, "0", "0"},          {-0.0f, "-0", "-0"},
               {0.001f, "0.001", "0.001"}, {0.2833f, "0.2833", "0.2833"},
               {-324.0f, "-324", "-324"}, {13.45f, "13.45", "13.45"},
               {3500.0f, "3500", "3500"}, {1e10f, "10000000000", "1e+10"},
               {123456790.0f, "123456792", "123456792"}, {1e-7f, "0.0000001", "1e-07"}};
  for (const auto& row : cases) {
    EXPECT_EQ(Portable(row.value, Form::kFixed), row.fixed) << row.fixed;
    EXPECT_EQ(Portable(row.value, Form::kGeneral), row.general) << row.general;
  }
}

TEST(PortableCharconv, MatchesStandardOnDecimalGrid) {
  for (int thousandths = 1; thousandths <= 20000; ++thousandths) {
    // Dividing in double and rounding once gives the float nearest the decimal, so 13450 yields
    // 13.45f; the product below is rounded in single precision and often needs more digits.
    ExpectSameAsStandard(static_cast<float>(thousandths / 1000.0));
    ExpectSameAsStandard(static_cast<float>(thousandths) * 0.7f);
  }
}

TEST(PortableCharconv, MatchesStandardAtPowersOfTwo) {
  // 2^-149 is the smallest subnormal, whose lower neighbour is zero; 2^127 is the largest power of
  // two, and its upper neighbour is still finite.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    ExpectSameAsStandard(power);
    ExpectSameAsStandard(std::nextafter(power, 0.0f));
    ExpectSameAsStandard(std::nextafter(power, INFINITY));
  }
}

// Patterns stop short of 0x7f800000, which is infinity. The step of 23757 gives about 353 values
// for each exponent's 2^23 patterns.
TEST(PortableCharconv, MatchesStandardAcrossBitPatterns) {
  // A prime stride visits every exponent and many mantissas of each.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 7919u * 3u) {
    ExpectSameAsStandard(std::bit_cast<float>(bits));
    ExpectSameAsStandard(-std::bit_cast<float>(bits));
  }
}

TEST(PortableCharconv, ReadsDoublesAsTheStandardDoes) {
  const char* const texts[] = {"2.4", "60.96", "-0.001", "1e-3", "7841.717", "3500",
                               "0.30000000000000004", "1e999", "12abc", "+1", " 1", "",
                               "0x1p3", "abc", "4.5e", "1e-400"};
  for (const std::string text : texts) {
    // std::from_chars leaves its output unchanged on failure, so for "abc" or "1e999" the -7 must
    // survive in both variables.
    double standard = -7;
    double portable = -7;
    const std::from_chars_result expected =
        std::from_chars(text.data(), text.data() + text.size(), standard);
    const std::from_chars_result actual =
        portable_charconv::FromChars(text.data(), text.data() + text.size(), portable);
    // Offsets show where parsing stopped: 2 for "12abc", 1 for "0x1p3", 3 for "4.5e".
    EXPECT_EQ(actual.ptr - text.data(), expected.ptr - text.data()) << text;
    EXPECT_EQ(actual.ec, expected.ec) << text;
    EXPECT_EQ(portable, standard) << text;
  }
}

}  // namespace
