#include "tables/plain_number.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Most values of a table are whole feet/second or thousandths of a caliber
// or an inch. Below this magnitude neighbouring thousandths are different
// floats, so the decimal k/1000 that reads back as the value is the only
// one of its length or shorter, and its digits are the shortest form.
constexpr double kThousandthsBelow = 1000;

// Writes `whole` (at most 20 digits) backwards from `end`; returns the new
// start.
char* WriteDigitsBackwards(std::uint64_t whole, char* end) {
  do {
    *--end = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  return end;
}

// Every whole number below this magnitude is a float of its own, written
// as its digits.
constexpr double kWholeNumbersBelow = 1 << 24;

// Copies the characters from `start` to `end` to `out`; returns the end.
char* Copy(const char* start, const char* end, char* out) {
  while (start < end) *out++ = *start++;
  return out;
}

// Writes the form of a whole number below 2^24 at `out`; null when the
// value is not one.
char* WriteWholeNumber(float value, char* out) {
  const double magnitude = std::fabs(double{value});
  if (!(magnitude < kWholeNumbersBelow) || magnitude != std::floor(magnitude)) return nullptr;
  std::array<char, 16> buffer;
  char* const end = buffer.data() + buffer.size();
  char* start = WriteDigitsBackwards(static_cast<std::uint64_t>(magnitude), end);
  if (value < 0) *--start = '-';
  return Copy(start, end, out);
}

// Writes the form of a value that is a whole number of thousandths below
// 1000 at `out`; null when it is not one.
char* WriteThousandths(float value, char* out) {
  const double magnitude = std::fabs(double{value});
  if (!(magnitude < kThousandthsBelow)) return nullptr;
  const double thousandths = std::floor(magnitude * 1000 + 0.5);
  // The decimal must read back as the value itself.
  if (static_cast<float>(thousandths / 1000) != static_cast<float>(magnitude)) return nullptr;
  const auto scaled = static_cast<std::uint64_t>(thousandths);
  std::array<char, 32> buffer;
  char* const end = buffer.data() + buffer.size();
  char* start = end;
  std::uint64_t fraction = scaled % 1000;
  if (fraction != 0) {
    int places = 3;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    char* const fractionStart = WriteDigitsBackwards(fraction, end);
    start = end - places;
    for (char* zero = start; zero < fractionStart; ++zero) *zero = '0';
    *--start = '.';
  }
  start = WriteDigitsBackwards(scaled / 1000, start);
  if (value < 0) *--start = '-';
  return Copy(start, end, out);
}

}  // namespace

char* WritePlainNumber(float value, char* out) {
  assert(std::isfinite(value));
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  if (char* end = WriteWholeNumber(value, out)) return end;
  if (char* end = WriteThousandths(value, out)) return end;
  const auto [end, error] = std::to_chars(out, out + kPlainNumberRoom, value,
                                          std::chars_format::fixed);
  assert(error == std::errc{});
  return end;
}

void AppendPlainNumber(std::string& text, float value) {
  std::array<char, kPlainNumberRoom> buffer;
  text.append(buffer.data(), WritePlainNumber(value, buffer.data()));
}

std::string PlainNumber(float value) {
  std::string text;
  AppendPlainNumber(text, value);
  return text;
}
