// The page's PlainNumber, built without float to_chars, against the
// standard library's shortest fixed form on this (native) build: floats
// with few digits, the powers of two where the gap below halves, and a
// spread of bit patterns over the whole finite range.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "apps/nbl_table/plain_number.h"

namespace {

std::string Reference(float value) {
  if (value == 0) return "0";
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

void ExpectSameAsReference(float value) {
  ASSERT_EQ(PlainNumber(value), Reference(value)) << "bits 0x" << std::hex
                                                  << std::bit_cast<std::uint32_t>(value);
}

TEST(PortablePlainNumber, WritesTableValuesAsTheyAreTyped) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.0f, "0"},         {-0.0f, "0"},       {1.0f, "1"},
               {0.001f, "0.001"},   {2.0f, "2"},        {0.2833f, "0.2833"},
               {1.1073f, "1.1073"}, {-324.0f, "-324"},  {13.45f, "13.45"},
               {0.4814815f, "0.4814815"}, {3500.0f, "3500"}, {1e10f, "10000000000"},
               {123456790.0f, "123456792"}};
  for (const auto& row : cases) EXPECT_EQ(PlainNumber(row.value), row.text) << row.text;
}

TEST(PortablePlainNumber, MatchesShortestFormOnDecimalGrid) {
  for (int thousandths = 1; thousandths <= 20000; ++thousandths) {
    ExpectSameAsReference(static_cast<float>(thousandths / 1000.0));
    ExpectSameAsReference(static_cast<float>(thousandths) * 0.7f);
  }
}

TEST(PortablePlainNumber, MatchesShortestFormAtPowersOfTwo) {
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    ExpectSameAsReference(power);
    ExpectSameAsReference(std::nextafter(power, 0.0f));
    ExpectSameAsReference(std::nextafter(power, INFINITY));
  }
}

TEST(PortablePlainNumber, MatchesShortestFormAcrossBitPatterns) {
  // A prime stride visits every exponent and many mantissas of each.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 7919u) {
    ExpectSameAsReference(std::bit_cast<float>(bits));
    ExpectSameAsReference(-std::bit_cast<float>(bits));
  }
}

}  // namespace
