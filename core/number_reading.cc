#include "core/number_reading.h"

#include <cstdlib>
#include <string>

namespace nbl::detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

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

std::optional<double> ReadWholeNumber(std::string_view text) {
  const auto isDigit = [&text](std::size_t at) { return at < text.size() && IsDigit(text[at]); };
  const auto isSign = [&text](std::size_t at) {
    return at < text.size() && (text[at] == '+' || text[at] == '-');
  };
  std::size_t position = isSign(0) ? 1 : 0;
  bool seenDigit = false;
  bool seenPoint = false;
  for (; position < text.size(); ++position) {
    if (isDigit(position)) {
      seenDigit = true;
    } else if (text[position] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return std::nullopt;
  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    ++position;
    if (isSign(position)) ++position;
    if (!isDigit(position)) return std::nullopt;
    while (isDigit(position)) ++position;
  }
  if (position != text.size()) return std::nullopt;
  return ReadNumber(text);
}

}  // namespace nbl::detail
