#include "tables/plain_number.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Most values of a table are whole feet/second or thousandths of a caliber
// or an inch, and most inputs echoed (densities, shatter thicknesses) are
// ten-thousandths. Below this magnitude neighbouring ten-thousandths are
// more than a float's spacing apart, so the decimal k/10000 that reads back
// as the value is the only one of its length or shorter, and its digits
// are the shortest form.
constexpr double kTenThousandthsBelow = 1000;

// The two digits of each number below 100, in order.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The number of decimal digits of `whole`.
int DigitCount(std::uint32_t whole) {
  int count = 1;
  for (std::uint32_t bound = 10; count < 10 && whole >= bound; bound *= 10) ++count;
  return count;
}

// Writes the digits of `whole` at `out`, two at a time from the last;
// returns the end.
char* WriteDigits(std::uint32_t whole, char* out) {
  char* const end = out + DigitCount(whole);
  char* at = end;
  while (whole >= 100) {
    const std::uint32_t pair = whole % 100;
    whole /= 100;
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * pair, 2);
  }
  if (whole >= 10) {
    std::memcpy(at - 2, kDigitPairs + 2 * whole, 2);
  } else {
    at[-1] = static_cast<char>('0' + whole);
  }
  return end;
}

// Every whole number below this magnitude is a float of its own, written
// as its digits.
constexpr float kWholeNumbersBelow = 1 << 24;

// Writes the form of a whole number below 2^24 at `out`; null when the
// value is not one.
char* WriteWholeNumber(float value, char* out) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < kWholeNumbersBelow)) return nullptr;
  const auto whole = static_cast<std::uint32_t>(magnitude);
  if (static_cast<float>(whole) != magnitude) return nullptr;
  if (value < 0) *out++ = '-';
  return WriteDigits(whole, out);
}

// Writes the form of a value that is a whole number of ten-thousandths
// below 1000 at `out`; null when it is not one.
char* WriteTenThousandths(float value, char* out) {
  const double magnitude = std::fabs(double{value});
  if (!(magnitude < kTenThousandthsBelow)) return nullptr;
  // The nearest whole number of ten-thousandths: the product is exact,
  // and for a positive value the conversion truncates as floor would.
  const auto scaled = static_cast<std::uint32_t>(magnitude * 10000 + 0.5);
  // The decimal must read back as the value itself. The product with
  // 0.0001 rounds to the same float as the quotient by 10000 would: within
  // 2^-52 of it, while a whole number of ten-thousandths below 1000 is
  // never within 2^-37 of a point halfway between two floats (the only
  // dyadic ones, t/16, are floats themselves).
  if (static_cast<float>(scaled * 0.0001) != static_cast<float>(magnitude)) return nullptr;
  if (value < 0) *out++ = '-';
  out = WriteDigits(scaled / 10000, out);
  const std::uint32_t fraction = scaled % 10000;
  if (fraction == 0) return out;
  // The places up to the last that is not zero.
  const char places[4] = {static_cast<char>('0' + fraction / 1000),
                          static_cast<char>('0' + fraction / 100 % 10),
                          static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
  std::size_t count = 4;
  while (places[count - 1] == '0') --count;
  *out++ = '.';
  std::memcpy(out, places, count);
  return out + count;
}

}  // namespace

char* WritePlainNumber(float value, char* out) {
  assert(std::isfinite(value));
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  if (char* end = WriteWholeNumber(value, out)) return end;
  if (char* end = WriteTenThousandths(value, out)) return end;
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
