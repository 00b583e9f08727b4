#include "frame/number_form.h"

#include <algorithm>
#include <cassert>
#include <cmath>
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
  char digits[kSignificantDigits] = {};  // significant digits
  int count = 0;                         // without trailing zeros, at least 1
  int exponent = 0;
};

// The digits of `whole` (1000000 to 9999999), trailing zeros dropped.
void StoreDigits(unsigned whole, Decimal& decimal) {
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
  unsigned whole = static_cast<unsigned>(buffer[0] - '0');
  for (int position = 2; position < kSignificantDigits + 1; ++position) {
    whole = 10 * whole + static_cast<unsigned>(buffer[position] - '0');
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
  // floor(log10(2^b)) is the decimal exponent or one less.
  const int binaryExponent = std::ilogb(magnitude);
  int exponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
  double scaled = ScaleToSevenDigits(magnitude, exponent);
  if (scaled >= 1e7) {
    scaled = ScaleToSevenDigits(magnitude, ++exponent);
  } else if (scaled < 1e6) {
    scaled = ScaleToSevenDigits(magnitude, --exponent);
  }
  // A scaled value that the product's error moved across 10^6 or 10^7
  // rounds to that power either way, so the choice of scale cannot change
  // the digits; the carry below brings 10^7 back to 10^6.
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact: scaled < 2^24
  if (std::fabs(fraction - 0.5) < kHalfMargin) return RoundExactly(magnitude);
  unsigned rounded = static_cast<unsigned>(whole) + (fraction > 0.5 ? 1U : 0U);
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

}  // namespace

std::string FormatNumber(float value) {
  float shown = value;
  if (std::isnan(shown)) shown = 0;
  if (std::isinf(shown)) {
    shown = std::copysign(std::numeric_limits<float>::max(), shown);
  }
  // Sign, at most 7 digits and a point or the exponent form, and a blank.
  char text[16];
  char* out = text;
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
  return std::string(text, out);
}
