#include "web/charconv_portable.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

// The shortest digits are found count by count: the nearest decimal of
// that many significant digits (printf's correct rounding), or the one
// beside it when the value sits where the gap to the next float below is
// half the gap above. strtof's correct rounding decides what reads back.

namespace portable_charconv {
namespace {

constexpr int kMostDigits = 9;  // always enough for a float

// value = digits x 10^(firstExponent - count + 1), digits of `count` digits.
struct Decimal {
  long long digits = 0;
  int count = 0;
  int firstExponent = 0;
};

bool ReadsBackAs(const Decimal& decimal, float magnitude) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%llde%d", decimal.digits,
                decimal.firstExponent - decimal.count + 1);
  return std::strtof(text.data(), nullptr) == magnitude;
}

Decimal Nearest(float magnitude, int count) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%.*e", count - 1, static_cast<double>(magnitude));
  Decimal decimal{.digits = 0, .count = count, .firstExponent = 0};
  const char* c = text.data();
  for (; *c != 'e'; ++c) {
    if (*c != '.') decimal.digits = decimal.digits * 10 + (*c - '0');
  }
  decimal.firstExponent = std::atoi(c + 1);
  return decimal;
}

long long PowerOfTen(int exponent) {
  long long power = 1;
  for (int index = 0; index < exponent; ++index) power *= 10;
  return power;
}

// Requires: a finite magnitude greater than 0.
Decimal Shortest(float magnitude) {
  for (int count = 1; count < kMostDigits; ++count) {
    const Decimal nearest = Nearest(magnitude, count);
    if (ReadsBackAs(nearest, magnitude)) return nearest;
    for (const int side : {-1, 1}) {
      Decimal beside = nearest;
      beside.digits += side;
      // A neighbour that gains or loses a digit was tried at another count.
      if (beside.digits < PowerOfTen(count - 1) || beside.digits >= PowerOfTen(count)) continue;
      if (ReadsBackAs(beside, magnitude)) return beside;
    }
  }
  return Nearest(magnitude, kMostDigits);
}

Decimal WithoutTrailingZeros(Decimal decimal) {
  while (decimal.count > 1 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.count;
  }
  return decimal;
}

// Fixed form of a magnitude. When the shortest digits end left of the
// point, every integer of that length is as short, and the nearest to the
// value is written: the value itself, as every such float is whole.
std::string FixedText(float magnitude, Decimal decimal) {
  if (decimal.firstExponent >= decimal.count - 1) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(magnitude));
    return text.data();
  }
  const std::string digits = std::to_string(decimal.digits);
  if (decimal.firstExponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-decimal.firstExponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(decimal.firstExponent) + 1;
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

// d.ddde+XX, at least two exponent digits.
std::string ScientificText(const Decimal& decimal) {
  std::string digits = std::to_string(decimal.digits);
  if (digits.size() > 1) digits.insert(1, ".");
  std::array<char, 16> exponent{};
  std::snprintf(exponent.data(), exponent.size(), "e%c%02d", decimal.firstExponent < 0 ? '-' : '+',
                std::abs(decimal.firstExponent));
  return digits + exponent.data();
}

std::string Text(float value, std::optional<std::chars_format> format) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + (format == std::chars_format::scientific ? "0e+00" : "0");
  const float magnitude = std::fabs(value);
  const Decimal decimal = WithoutTrailingZeros(Shortest(magnitude));
  if (format == std::chars_format::fixed) return sign + FixedText(magnitude, decimal);
  if (format == std::chars_format::scientific) return sign + ScientificText(decimal);
  const std::string fixed = FixedText(magnitude, decimal);
  const std::string scientific = ScientificText(decimal);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
  return Copy(first, last, Text(value, std::nullopt));
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
  return Copy(first, last, Text(value, format));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // from_chars takes no blanks, no plus sign and no hexadecimal in the
  // general format, all of which strtod would read.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t') {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  text = text.substr(0, text.find_first_of("xX"));
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}

}  // namespace portable_charconv
