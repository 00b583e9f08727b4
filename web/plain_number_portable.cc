// PlainNumber for a standard library without std::to_chars for float
// (Emscripten's libc++ in Debian has only the integer overloads). The page
// links this in place of apps/nbl_table/plain_number.cc, so its cells and
// downloads carry the same text as nbl-table's: the shortest decimal that
// reads back as the same single-precision value, written without an
// exponent. Found digit count by digit count: the nearest decimal of that
// many significant digits (printf's correct rounding), or the one beside it
// when the value sits where the gap to the next float below is half the gap
// above. strtof's correct rounding decides what reads back. When the
// shortest digits end left of the point, every integer of that length is
// as short, and the nearest to the value is written, as to_chars does.
#include "apps/nbl_table/plain_number.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kMostDigits = 9;  // always enough for a float

// Significant digits and the decimal exponent of the first one:
// value = 0.d1d2d3... x 10^(firstExponent + 1), d1 not 0.
struct Decimal {
  long long digits = 0;  // as an integer of `count` digits
  int count = 0;
  int firstExponent = 0;
};

bool ReadsBackAs(const Decimal& decimal, float value) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%llde%d", decimal.digits,
                decimal.firstExponent - decimal.count + 1);
  return std::strtof(text.data(), nullptr) == value;
}

// The nearest decimal of `count` significant digits to |value|.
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

std::optional<Decimal> Shortest(float magnitude) {
  for (int count = 1; count <= kMostDigits; ++count) {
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
  return std::nullopt;
}

std::string FixedForm(Decimal decimal) {
  while (decimal.count > 1 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.count;
  }
  const std::string digits = std::to_string(decimal.digits);
  if (decimal.firstExponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-decimal.firstExponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(decimal.firstExponent) + 1;
  if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string PlainNumber(float value) {
  assert(std::isfinite(value));
  if (value == 0) return "0";
  // A whole number (every NBL and velocity) is its own shortest text.
  if (std::trunc(value) == value && std::fabs(value) < 1e18f) {
    return std::to_string(static_cast<long long>(value));
  }
  const std::optional<Decimal> shortest = Shortest(std::fabs(value));
  assert(shortest);
  if (shortest->firstExponent >= shortest->count - 1) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(value));
    return text.data();
  }
  return (value < 0 ? "-" : "") + FixedForm(*shortest);
}
