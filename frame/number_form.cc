#include "frame/number_form.h"

#include <algorithm>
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

// A magnitude to 7 significant digits: value = 0.d1d2d3... * 10^(exponent + 1).
struct Decimal {
  char digits[kSignificantDigits];  // significant digits
  int count = 0;                    // without trailing zeros, at least 1
  int exponent = 0;
};

// The digits of `whole` (1000000 to 9999999), trailing zeros dropped.
void StoreDigits(std::uint32_t whole, Decimal& decimal) {
  for (int position = kSignificantDigits - 1; position >= 0; --position) {
    decimal.digits[position] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  decimal.count = kSignificantDigits;
  while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') {
    --decimal.count;
  }
}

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
  Decimal decimal;
  decimal.exponent = std::atoi(exponentText + 1);
  if (buffer[kSignificantDigits + 1] >= '5') ++whole;
  if (whole == 10'000'000) {
    whole = 1'000'000;
    ++decimal.exponent;
  }
  StoreDigits(whole, decimal);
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

// The magnitude times 10^(6 - exponent), which lies in [10^6, 10^7) when
// `exponent` is the decimal exponent of the magnitude.
double ScaleToSevenDigits(double magnitude, int exponent) {
  const int power = kSignificantDigits - 1 - exponent;
  assert(power >= kLowestPower && power <= kHighestPower);
  return magnitude * kPowersOfTen[power - kLowestPower];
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
// in all, so under 2.3E-09 below 10^7. A fraction of the seventh digit this
// close to one half leaves the rounding direction open; the exact path
// decides it. The margin is kept some forty times wider than the error.
constexpr double kHalfMargin = 1e-7;

// The magnitude to 7 significant digits, halves away from zero, exactly as
// the whole decimal expansion rounds. The seventh digit's place comes from
// one multiplication in double; only near a half does the exact path run.
// Requires: a finite magnitude > 0 that is a float value.
Decimal RoundToSignificant(double magnitude) {
  int exponent = DecimalExponentEstimate(magnitude);
  double scaled = ScaleToSevenDigits(magnitude, exponent);
  if (scaled >= 1e7) {
    scaled = ScaleToSevenDigits(magnitude, ++exponent);
  } else if (scaled < 1e6) {
    scaled = ScaleToSevenDigits(magnitude, --exponent);
  }
  // A scaled value that the product's error moved across 10^6 or 10^7
  // rounds to that power either way, so the choice of scale cannot change
  // the digits; the carry below brings 10^7 back to 10^6.
  // The whole part by truncation, which is the floor of a positive value.
  const auto whole = static_cast<std::uint32_t>(scaled);
  const double fraction = scaled - whole;  // exact: scaled < 2^24
  if (std::fabs(fraction - 0.5) < kHalfMargin) return RoundExactly(magnitude);
  std::uint32_t rounded = whole + (fraction > 0.5 ? 1U : 0U);
  Decimal decimal;
  decimal.exponent = exponent;
  if (rounded == 10'000'000) {
    rounded = 1'000'000;
    ++decimal.exponent;
  }
  StoreDigits(rounded, decimal);
  return decimal;
}

// Digit characters the fixed form needs, zeros after the point included.
int FixedFormLength(const Decimal& decimal) {
  if (decimal.exponent >= 0) return std::max(decimal.exponent + 1, decimal.count);
  return -decimal.exponent - 1 + decimal.count;
}

// Writes the fixed form at `out` and returns the end.
char* WriteFixedForm(const Decimal& decimal, char* out) {
  if (decimal.exponent < 0) {
    *out++ = '.';
    for (int zero = 0; zero < -decimal.exponent - 1; ++zero) *out++ = '0';
    return std::copy_n(decimal.digits, decimal.count, out);
  }
  const int integerDigits = decimal.exponent + 1;
  for (int position = 0; position < integerDigits; ++position) {
    *out++ = position < decimal.count ? decimal.digits[position] : '0';
  }
  if (decimal.count <= integerDigits) return out;
  *out++ = '.';
  return std::copy(decimal.digits + integerDigits, decimal.digits + decimal.count,
                   out);
}

// Writes the exponent form at `out` and returns the end.
char* WriteExponentForm(const Decimal& decimal, char* out) {
  *out++ = decimal.digits[0];
  if (decimal.count > 1) {
    *out++ = '.';
    out = std::copy(decimal.digits + 1, decimal.digits + decimal.count, out);
  }
  *out++ = 'E';
  *out++ = decimal.exponent < 0 ? '-' : '+';
  // Float exponents have at most two digits.
  const int exponentMagnitude = std::abs(decimal.exponent);
  *out++ = static_cast<char>('0' + exponentMagnitude / 10);
  *out++ = static_cast<char>('0' + exponentMagnitude % 10);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
    out = FixedFormLength(decimal) <= kSignificantDigits
              ? WriteFixedForm(decimal, out)
              : WriteExponentForm(decimal, out);
  }
  *out++ = ' ';
  return out;
}

std::string FormatNumber(float value) {
  char text[kNumberFormMaxLength];
  return std::string(text, WriteNumberForm(value, text));
}

double ReadNumber(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && IsBlank(text[position])) ++position;

  // The accepted characters are copied into a clean token, so the library
  // conversion below only ever sees digits, one point, 'e' and signs. The
  // programs never change the C locale, so the point is always '.'.
  std::string token;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    if (text[position] == '-') token += '-';
    ++position;
  }
  bool seenDigit = false;
  bool seenPoint = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (IsDigit(c)) {
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    token += c;
  }
  if (!seenDigit) return 0.0;

  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    std::size_t exponentAt = position + 1;
    std::string exponent = "e";
    if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
      exponent += text[exponentAt++];
    }
    // An exponent letter without digits is not part of the number.
    if (exponentAt < text.size() && IsDigit(text[exponentAt])) {
      for (; exponentAt < text.size() && IsDigit(text[exponentAt]); ++exponentAt) {
        exponent += text[exponentAt];
      }
      token += exponent;
    }
  }
  return std::strtod(token.c_str(), nullptr);
}

double Int(double value) { return std::floor(value); }

float RoundScaled(double scaledValue, double scale) {
  const float sum = static_cast<float>(scaledValue + 0.5);
  return static_cast<float>(Int(sum) / scale);
}

float RoundThousandth(double value) { return RoundScaled(1000.0 * value, 1000.0); }

float RoundTenThousandth(double value) {
  return RoundScaled(10000.0 * value, 10000.0);
}
