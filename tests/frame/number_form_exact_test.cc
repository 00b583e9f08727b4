// The number form against its exact definition. FormatNumber rounds with one
// double multiplication and falls back to the whole decimal expansion only
// near a half of the seventh digit; these tests compare it with a reference
// that always rounds the whole expansion, over every float of a few
// binades, a stride through all floats, random bit patterns, and the floats
// that lie exactly on a half of the seventh digit and their neighbours.
#include "frame/number_form.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------------- reference

// Digits after the first that hold the whole decimal expansion of a float
// magnitude m 2^q (m odd), so that printf has nothing left to round: at
// most 39 digits before the point (it is below 2^128) and exactly -q after
// it, and never more than 112 significant digits in all.
int ExactPrecision(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int q = exponent - 53 + std::countr_zero(significand);
  return std::min(120, 38 + std::max(0, -q));
}

// The number form by its definition: the value's exact decimal expansion,
// cut to 7 significant digits and rounded by the eighth, halves away from
// zero; fixed form when it needs at most 7 digit characters, else the
// exponent form.
std::string ReferenceFormatNumber(float value) {
  float shown = value;
  if (std::isnan(shown)) shown = 0;
  if (std::isinf(shown)) shown = std::copysign(std::numeric_limits<float>::max(), shown);
  std::string text = shown < 0 ? "-" : " ";
  if (shown == 0) return text + "0 ";

  const double magnitude = std::fabs(double{shown});
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.*e", ExactPrecision(magnitude), magnitude);
  std::string mantissa;
  const char* cursor = buffer;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') mantissa += *cursor;
  }
  int exponent = std::atoi(cursor + 1);
  std::string digits = mantissa.substr(0, 7);
  if (mantissa[7] >= '5') {
    int position = 6;
    while (position >= 0 && digits[position] == '9') digits[position--] = '0';
    if (position < 0) {
      digits = "1000000";
      ++exponent;
    } else {
      ++digits[position];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  const int fixedLength = exponent >= 0 ? std::max(exponent + 1, count)
                                        : -exponent - 1 + count;
  if (fixedLength <= 7) {
    if (exponent < 0) {
      text += "." + std::string(-exponent - 1, '0') + digits;
    } else if (count <= exponent + 1) {
      text += digits + std::string(exponent + 1 - count, '0');
    } else {
      text += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
  } else {
    text += digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d",
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    text += exponentText;
  }
  return text + " ";
}

// --------------------------------------------------------------- harness

float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Compares FormatNumber with the reference for every value that `valueAt`
// yields for the indices 0 to count - 1, on all cores. Returns the first
// few differences, each with the value's bit pattern.
template <typename ValueAt>
std::vector<std::string> Differences(std::uint64_t count, ValueAt valueAt) {
  constexpr std::size_t kReported = 10;
  std::vector<std::string> differences;
  std::mutex guard;
  const unsigned workers = std::max(1U, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned worker = 0; worker < workers; ++worker) {
    threads.emplace_back([&, worker] {
      for (std::uint64_t index = worker; index < count; index += workers) {
        const float value = valueAt(index);
        const std::string fast = FormatNumber(value);
        const std::string exact = ReferenceFormatNumber(value);
        if (fast == exact) continue;
        char line[160];
        std::snprintf(line, sizeof line, "bits 0x%08x (%.9g): \"%s\", exact \"%s\"",
                      std::bit_cast<std::uint32_t>(value), double{value},
                      fast.c_str(), exact.c_str());
        const std::lock_guard<std::mutex> lock(guard);
        if (differences.size() < kReported) differences.emplace_back(line);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return differences;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += "\n  " + line;
  return joined;
}

// ------------------------------------------------------------------ cases

// Every positive float of a binade [2^power, 2^(power + 1)); the sign
// place is checked by the random patterns and the halves below.
struct Binade {
  const char* name;
  int power;
};

TEST(NumberFormExact, EveryFloatOfTheBinadesAtTheFormSwitches) {
  const Binade binades[] = {
      // .00098 to .00195: the fixed form ends at .001 with 7 digit
      // characters, below it the exponent form begins.
      {"around .001", -10},
      // 8388608 to 16777215: every float is a whole number of 8 digits,
      // those ending in 5 lie exactly on a half and round up, some with a
      // carry (12999995 is 1.3E+07); the fixed form ends at 9999999.
      {"eight-digit whole numbers", 23},
  };
  for (const Binade& binade : binades) {
    const std::uint32_t first = std::bit_cast<std::uint32_t>(std::ldexp(1.0f, binade.power));
    constexpr std::uint64_t kPerBinade = std::uint64_t{1} << 23;
    const auto differences = Differences(kPerBinade, [first](std::uint64_t index) {
      return FloatFromBits(first + static_cast<std::uint32_t>(index));
    });
    EXPECT_TRUE(differences.empty()) << binade.name << Joined(differences);
  }
}

TEST(NumberFormExact, StrideThroughAllFiniteFloats) {
  // Every 1021st bit pattern below +infinity, subnormals included, and the
  // largest float.
  constexpr std::uint32_t kStride = 1021;
  constexpr std::uint32_t kInfinityBits = 0x7f800000U;
  const auto differences = Differences(kInfinityBits / kStride + 1, [](std::uint64_t index) {
    const std::uint64_t bits = std::min<std::uint64_t>(index * kStride, kInfinityBits - 1);
    return FloatFromBits(static_cast<std::uint32_t>(bits));
  });
  EXPECT_TRUE(differences.empty()) << Joined(differences);
}

TEST(NumberFormExact, RandomBitPatterns) {
  // Any pattern: both signs, subnormals, infinities and NaNs.
  constexpr std::uint64_t kCount = 1'000'000;
  std::vector<std::uint32_t> patterns(kCount);
  std::mt19937 generator(20240611);
  for (std::uint32_t& bits : patterns) bits = static_cast<std::uint32_t>(generator());
  const auto differences = Differences(kCount, [&patterns](std::uint64_t index) {
    return FloatFromBits(patterns[index]);
  });
  EXPECT_TRUE(differences.empty()) << Joined(differences);
}

// A float lies exactly on a half of its seventh digit when its expansion
// has exactly 8 significant digits, the last a 5: T 10^-p with T an odd
// 8-digit multiple of 5^p. Such a float is T / 5^p times 2^-p, so it needs
// T / 5^p below 2^24 (p from 1 to 11; the whole numbers, p = 0, are in the
// binade above). Each is checked with its two neighbours, which lie just
// off the half on either side.
TEST(NumberFormExact, ExactHalvesOfTheSeventhDigitAndTheirNeighbours) {
  constexpr std::int64_t kOddStride = 2 * 97;  // every 97th odd multiplier
  std::vector<float> values;
  const auto addWithNeighbours = [&values](std::int64_t odd, int p) {
    const float value = std::ldexp(static_cast<float>(odd), -p);
    values.push_back(value);
    values.push_back(-value);
    values.push_back(std::nextafter(value, 0.0f));
    values.push_back(std::nextafter(value, std::numeric_limits<float>::infinity()));
  };
  std::int64_t fivePower = 1;
  for (int p = 1; p <= 11; ++p) {
    fivePower *= 5;
    // Odd multipliers o with o 5^p from 10000000 to 99999999, o < 2^24.
    const std::int64_t lowest = (10'000'000 + fivePower - 1) / fivePower;
    const std::int64_t highest = std::min<std::int64_t>(99'999'999 / fivePower, (1 << 24) - 1);
    const std::int64_t first = lowest | 1;
    const std::int64_t last = highest % 2 == 1 ? highest : highest - 1;
    for (std::int64_t odd = first; odd < last; odd += kOddStride) addWithNeighbours(odd, p);
    addWithNeighbours(last, p);
  }
  ASSERT_GT(values.size(), 300'000U);
  const auto differences = Differences(values.size(), [&values](std::uint64_t index) {
    return values[index];
  });
  EXPECT_TRUE(differences.empty()) << Joined(differences);
}

// Spot checks that the reference itself follows the rules the hand-made
// cases of number_form_test.cc fix, so a fault shared by both cannot hide.
TEST(NumberFormExact, ReferenceAgreesWithHandMadeCases) {
  EXPECT_EQ(ReferenceFormatNumber(1234568.5f), " 1234569 ");
  EXPECT_EQ(ReferenceFormatNumber(123456.75f), " 123456.8 ");
  EXPECT_EQ(ReferenceFormatNumber(9999999.5f), " 1E+07 ");
  EXPECT_EQ(ReferenceFormatNumber(0.011000037f), " 1.100004E-02 ");
  EXPECT_EQ(ReferenceFormatNumber(-0.25f), "-.25 ");
  EXPECT_EQ(ReferenceFormatNumber(std::numeric_limits<float>::denorm_min()),
            " 1.401298E-45 ");
}

}  // namespace
