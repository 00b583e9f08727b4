#include "apps/nbl_table/plain_number.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

std::string PlainNumber(float value) {
  assert(std::isfinite(value));
  if (value == 0) return "0";
  // The largest float in fixed form has 39 digits.
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          value, std::chars_format::fixed);
  assert(error == std::errc{});
  return std::string(buffer.data(), end);
}
