#include "frame/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kSignificantDigits = 7;
// Enough digits to hold the exact decimal expansion of every float, so the
// rounding to 7 digits sees the true remainder and never a rounded one.
constexpr int kExactPrecision = 120;

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros
  int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent + 1)
};

// The magnitude to 7 significant digits, halves away from zero.
Decimal RoundToSignificant(double magnitude) {
  char buffer[kExactPrecision + 16];
  std::snprintf(buffer, sizeof buffer, "%.*e", kExactPrecision, magnitude);
  std::string mantissa;
  const char* cursor = buffer;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') mantissa += *cursor;
  }
  Decimal result;
  result.exponent = std::atoi(cursor + 1);
  std::string kept = mantissa.substr(0, kSignificantDigits);
  if (mantissa[kSignificantDigits] >= '5') {
    int position = kSignificantDigits - 1;
    while (position >= 0 && kept[position] == '9') kept[position--] = '0';
    if (position < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++result.exponent;
    } else {
      ++kept[position];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  result.digits = kept;
  return result;
}

// Digit characters the fixed form needs, zeros after the point included.
int FixedFormLength(const Decimal& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= 0) return std::max(decimal.exponent + 1, count);
  return -decimal.exponent - 1 + count;
}

std::string FixedForm(const Decimal& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent < 0) {
    return "." + std::string(-decimal.exponent - 1, '0') + decimal.digits;
  }
  const int integerDigits = decimal.exponent + 1;
  if (count <= integerDigits) {
    return decimal.digits + std::string(integerDigits - count, '0');
  }
  return decimal.digits.substr(0, integerDigits) + "." +
         decimal.digits.substr(integerDigits);
}

std::string ExponentForm(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d",
                decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
  return text + exponent;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string FormatNumber(float value) {
  float shown = value;
  if (std::isnan(shown)) shown = 0;
  if (std::isinf(shown)) {
    shown = std::copysign(std::numeric_limits<float>::max(), shown);
  }
  std::string text = shown < 0 ? "-" : " ";
  if (shown == 0) return text + "0 ";
  const Decimal decimal = RoundToSignificant(std::fabs(double{shown}));
  text += FixedFormLength(decimal) <= kSignificantDigits ? FixedForm(decimal)
                                                         : ExponentForm(decimal);
  return text + " ";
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
