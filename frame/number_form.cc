#include "frame/number_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr int kSignificantDigits = 7;
// Enough digits to hold the exact decimal expansion of every float, so the
// rounding to 7 digits sees the true remainder and never a rounded one.
constexpr int kExactPrecision = 120;

// A magnitude to 7 significant digits: d1.d2d3...d7 * 10^exponent, with
// `digits` the whole number d1d2...d7, from 1000000 to 9999999.
struct Decimal {
  std::uint32_t digits = 0;
  int exponent = 0;
};

// The exact path: the whole decimal expansion of the value, rounded on its
// digits. Slow (a long printf conversion), so only the rare magnitudes that
// lie next to a half of the seventh digit come here.
Decimal RoundExactly(double magnitude) {
  char buffer[kExactPrecision + 16];
  std::snprintf(buffer, sizeof buffer, "%.*e", kExactPrecision, magnitude);
  // buffer: d.ddd...e±XX; the first 8 significant digits decide.
  std::uint32_t whole = static_cast<std::uint32_t>(buffer[0] - '0');
  for (int position = 2; position < kSignificantDigits + 1; ++position) {
    whole = 10 * whole + static_cast<std::uint32_t>(buffer[position] - '0');
  }
  const char* exponentText = std::strchr(buffer, 'e');
  Decimal decimal{whole, std::atoi(exponentText + 1)};
  if (buffer[kSignificantDigits + 1] >= '5') ++decimal.digits;
  if (decimal.digits == 10'000'000) {
    decimal.digits = 1'000'000;
    ++decimal.exponent;
  }
  return decimal;
}

// 10^k for k from kLowestPower to kHighestPower, each the double nearest
// to it. They bring every float magnitude (1.4E-45 to 3.4E+38) to the
// seven-digit range 10^6 to 10^7, with one step to spare at each end.
constexpr int kLowestPower = -33;
constexpr int kHighestPower = 52;
constexpr double kPowersOfTen[] = {
    1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24,
    1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
    1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,
    1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,
    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,
    1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,
    1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,
    1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,
    1e47,  1e48,  1e49,  1e50,  1e51,  1e52};
static_assert(std::size(kPowersOfTen) == kHighestPower - kLowestPower + 1);

// The scaled values below are fixed point, with this many bits for the
// fraction of the seventh digit: a product below 10^7 * 2^28 < 2^52 is a
// double that its truncation to an integer changes by less than 1.
constexpr int kFractionBits = 28;
constexpr std::uint64_t kOneDigit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kHalfDigit = kOneDigit / 2;

// kPowersOfTen, each times 2^28, which only moves its binary exponent: the
// product with a magnitude rounds exactly as the product with 10^k does.
constexpr std::array<double, std::size(kPowersOfTen)> kFixedPointPowersOfTen = [] {
  std::array<double, std::size(kPowersOfTen)> powers{};
  for (std::size_t index = 0; index < powers.size(); ++index) {
    powers[index] = kPowersOfTen[index] * static_cast<double>(kOneDigit);
  }
  return powers;
}();

// The magnitude times 10^(6 - exponent) in fixed point, truncated: it lies
// in [10^6, 10^7) digits when `exponent` is the decimal exponent of the
// magnitude.
std::uint64_t ScaleToSevenDigits(double magnitude, int exponent) {
  const int power = kSignificantDigits - 1 - exponent;
  assert(power >= kLowestPower && power <= kHighestPower);
  const double scaled =
      magnitude * kFixedPointPowersOfTen[static_cast<std::size_t>(power - kLowestPower)];
  // Through the signed conversion, which is one instruction; the scaled
  // value is positive and below 2^53 for every float magnitude.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
}

// The decimal exponent of the magnitude or one less: floor(b log10 2) for
// its binary exponent b, read from the bits of the double (every float is
// a normal double) and multiplied by log10 2 in fixed point, 78913 / 2^18,
// which gives the floor exactly for every b of a float.
int DecimalExponentEstimate(double magnitude) {
  constexpr int kExponentBias = 1023;
  constexpr int kSignificandBits = 52;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binaryExponent =
      static_cast<int>(bits >> kSignificandBits) - kExponentBias;
  return (binaryExponent * 78913) >> 18;
}

// How far the scaled value may lie from the exact product: the power of ten
// and the product are each rounded once, a relative error of at most 2^-52
// in all, so under 2.3E-09 of a digit below 10^7; the truncation takes off
// less than 2^-28 more. A fraction of the seventh digit this close to one
// half leaves the rounding direction open; the exact path decides it. The
// margin, 27 / 2^28 or about 1.006E-07, is kept some forty times wider than
// the error.
constexpr std::uint64_t kHalfMargin = 27;

// The magnitude to 7 significant digits, halves away from zero, exactly as
// the whole decimal expansion rounds. The seventh digit's place comes from
// one multiplication in double; only near a half does the exact path run.
// Requires: a finite magnitude > 0 that is a float value.
Decimal RoundToSignificant(double magnitude) {
  constexpr std::uint64_t kSixDigits = 1'000'000 * kOneDigit;
  constexpr std::uint64_t kEightDigits = 10'000'000 * kOneDigit;
  int exponent = DecimalExponentEstimate(magnitude);
  std::uint64_t scaled = ScaleToSevenDigits(magnitude, exponent);
  if (scaled >= kEightDigits) {
    scaled = ScaleToSevenDigits(magnitude, ++exponent);
  } else if (scaled < kSixDigits) {
    scaled = ScaleToSevenDigits(magnitude, --exponent);
  }
  // A scaled value that the product's error moved across 10^6 or 10^7
  // rounds to that power either way, so the choice of scale cannot change
  // the digits; the carry below brings 10^7 back to 10^6.
  const std::uint64_t fraction = scaled & (kOneDigit - 1);
  const std::uint64_t fromHalf =
      fraction > kHalfDigit ? fraction - kHalfDigit : kHalfDigit - fraction;
  if (fromHalf <= kHalfMargin) return RoundExactly(magnitude);
  const auto whole = static_cast<std::uint32_t>(scaled >> kFractionBits);
  Decimal decimal{whole + (fraction > kHalfDigit ? 1U : 0U), exponent};
  if (decimal.digits == 10'000'000) {
    decimal.digits = 1'000'000;
    ++decimal.exponent;
  }
  return decimal;
}

// "00" to "99": the two digit characters of each number below 100, the
// first in the low byte.
constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (int number = 0; number < 100; ++number) {
    pairs[number] = static_cast<std::uint16_t>(('0' + number / 10) |
                                               (('0' + number % 10) << 8));
  }
  return pairs;
}();

// Eight characters held in a word, the first in the low byte, so that the
// form is put together in registers and stored in whole groups.
using Characters = std::uint64_t;
constexpr Characters kEightZeros = 0x3030'3030'3030'3030U;

// Stores the eight characters at `out`, in their order.
void StoreCharacters(Characters characters, char* out) {
  if constexpr (std::endian::native == std::endian::big) {
    Characters reversed = 0;
    for (int byte = 0; byte < 8; ++byte) {
      reversed = (reversed << 8) | ((characters >> (8 * byte)) & 0xFF);
    }
    characters = reversed;
  }
  std::memcpy(out, &characters, sizeof characters);
}

// The seven digits as characters, and an eighth '0'.
struct DigitText {
  Characters characters = 0;
  int count = 0;  // significant digits, trailing zeros dropped, at least 1
};

DigitText SevenDigitCharacters(std::uint32_t digits) {
  const std::uint32_t high = digits / 10000;  // 100 to 999
  const std::uint32_t low = digits % 10000;
  DigitText text;
  text.characters = Characters{'0' + high / 100} |
                    Characters{kDigitPairs[high % 100]} << 8 |
                    Characters{kDigitPairs[low / 100]} << 24 |
                    Characters{kDigitPairs[low % 100]} << 40 |
                    Characters{'0'} << 56;
  // Each '0' becomes a zero byte: the trailing zeros, the eighth character
  // among them, are the zero bytes at the high end. The first digit is
  // never 0, so the word is not zero; the low bit tells the compiler so.
  const auto zeroBits =
      static_cast<unsigned>(std::countl_zero((text.characters ^ kEightZeros) | 1U));
  text.count = 8 - static_cast<int>(zeroBits / 8);
  return text;
}

// Digit characters the fixed form needs, zeros after the point included.
int FixedFormLength(const DigitText& text, int exponent) {
  if (exponent >= 0) return std::max(exponent + 1, text.count);
  return -exponent - 1 + text.count;
}

// Writes the fixed form at `out` and returns the end. Requires: it needs
// at most 7 digit characters; room for 15 characters at `out`.
char* WriteFixedForm(const DigitText& text, int exponent, char* out) {
  if (exponent < 0) {
    *out++ = '.';
    StoreCharacters(kEightZeros, out);
    out += -exponent - 1;
    StoreCharacters(text.characters, out);
    return out + text.count;
  }
  // The digits past the count are zeros, so a whole number is its first
  // exponent + 1 characters.
  const int integerDigits = exponent + 1;
  StoreCharacters(text.characters, out);
  if (text.count <= integerDigits) return out + integerDigits;
  out[integerDigits] = '.';
  StoreCharacters(text.characters >> (8 * integerDigits), out + integerDigits + 1);
  return out + text.count + 1;
}

// Writes the exponent form at `out` and returns the end.
char* WriteExponentForm(const DigitText& text, int exponent, char* out) {
  *out++ = static_cast<char>(text.characters & 0xFF);
  if (text.count > 1) {
    *out++ = '.';
    StoreCharacters(text.characters >> 8, out);
    out += text.count - 1;
  }
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  // Float exponents have at most two digits.
  const std::uint16_t exponentDigits = kDigitPairs[std::abs(exponent)];
  *out++ = static_cast<char>(exponentDigits & 0xFF);
  *out++ = static_cast<char>(exponentDigits >> 8);
  return out;
}

}  // namespace

char* WriteNumberForm(float value, char* out) {
  float shown = value;
  if (std::isnan(shown)) shown = 0;
  if (std::isinf(shown)) {
    shown = std::copysign(std::numeric_limits<float>::max(), shown);
  }
  *out++ = shown < 0 ? '-' : ' ';
  if (shown == 0) {
    *out++ = '0';
  } else {
    const Decimal decimal = RoundToSignificant(std::fabs(double{shown}));
    const DigitText text = SevenDigitCharacters(decimal.digits);
    out = FixedFormLength(text, decimal.exponent) <= kSignificantDigits
              ? WriteFixedForm(text, decimal.exponent, out)
              : WriteExponentForm(text, decimal.exponent, out);
  }
  *out++ = ' ';
  return out;
}

std::string FormatNumber(float value) {
  char text[kNumberFormRoom];
  return std::string(text, WriteNumberForm(value, text));
}
