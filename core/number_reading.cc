#include "core/number_reading.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace nbl::detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The powers of ten that double holds exactly: 10^0 to 10^22.
constexpr double kExactPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The largest whole number below which every whole number is a double.
constexpr std::uint64_t kExactDigitsLimit = std::uint64_t{1} << 53;

// Digits with at most one point and no exponent, as "12.375", when their
// value is the quotient of two doubles held exactly: its digits, read as
// a whole number, below 2^53, and at most 22 of them after the point.
// One division of exact operands is correctly rounded, so the value is
// the one the library's conversion gives; empty for any other text.
std::optional<double> ExactShortDecimal(std::string_view digits) {
  std::uint64_t whole = 0;
  std::size_t afterPoint = 0;
  bool seenPoint = false;
  for (const char c : digits) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    if (whole >= kExactDigitsLimit) return std::nullopt;
    if (seenPoint) ++afterPoint;
  }
  if (afterPoint >= std::size(kExactPowersOfTen)) return std::nullopt;
  return static_cast<double>(whole) / kExactPowersOfTen[afterPoint];
}

}  // namespace

double ReadNumber(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && IsBlank(text[position])) ++position;

  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  const std::size_t digitsAt = position;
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
  }
  if (!seenDigit) return 0.0;
  const std::string_view digits = text.substr(digitsAt, position - digitsAt);

  // The exponent: a letter, an optional sign and digits. An exponent
  // letter without digits is not part of the number.
  std::string_view exponent;
  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    std::size_t exponentEnd = position + 1;
    if (exponentEnd < text.size() && (text[exponentEnd] == '+' || text[exponentEnd] == '-')) {
      ++exponentEnd;
    }
    if (exponentEnd < text.size() && IsDigit(text[exponentEnd])) {
      while (exponentEnd < text.size() && IsDigit(text[exponentEnd])) ++exponentEnd;
      exponent = text.substr(position, exponentEnd - position);
    }
  }
  if (exponent.empty()) {
    if (const std::optional<double> exact = ExactShortDecimal(digits)) {
      return negative ? -*exact : *exact;
    }
  }

  // The accepted characters are copied into a clean token, so the library
  // conversion below only ever sees digits, one point, 'e' and signs. The
  // programs never change the C locale, so the point is always '.'.
  std::string token = negative ? "-" : "";
  token += digits;
  if (!exponent.empty()) {
    token += 'e';
    token += exponent.substr(1);
  }
  return std::strtod(token.c_str(), nullptr);
}

std::optional<double> ReadWholeNumber(std::string_view text) {
  double value = 0;
  if (!ReadWholeNumber(text, value)) return std::nullopt;
  return value;
}

bool ReadWholeNumber(std::string_view text, double& value) {
  const auto isDigit = [&text](std::size_t at) { return at < text.size() && IsDigit(text[at]); };
  const auto isSign = [&text](std::size_t at) {
    return at < text.size() && (text[at] == '+' || text[at] == '-');
  };
  const std::size_t digitsAt = isSign(0) ? 1 : 0;
  std::size_t position = digitsAt;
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
  }
  if (!seenDigit) return false;
  // Most values given are short decimals, read here as ReadNumber reads
  // them, without a second look at the whole text.
  if (position == text.size()) {
    if (const std::optional<double> exact = ExactShortDecimal(text.substr(digitsAt))) {
      value = text[0] == '-' ? -*exact : *exact;
      return true;
    }
  }
  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    ++position;
    if (isSign(position)) ++position;
    if (!isDigit(position)) return false;
    while (isDigit(position)) ++position;
  }
  if (position != text.size()) return false;
  value = ReadNumber(text);
  return true;
}

}  // namespace nbl::detail
