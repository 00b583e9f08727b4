// Rounding to a fixed step, with INT as floor: the rule behind every value
// the programs keep rounded (thicknesses to 0.001 or 0.0001, the exit angle
// to 0.01, whole feet/second). Shared by the dialogue and every front end of
// the core, so all of them round alike. Arithmetic in double; results are
// single precision.
#pragma once

#include <cmath>
#include <cstdint>

namespace nbl::detail {

// INT: the largest whole number not greater than the value, as floor
// gives it, bit for bit (-0 stays -0; NaN and the infinities pass as they
// are). Inline, without a call to the library's floor, as every plate of
// every table rounds through it several times.
[[nodiscard]] inline double Int(double value) {
  // From 2^52 on every double is whole.
  if (!(std::fabs(value) < 0x1p52)) return value;
  const double truncated = static_cast<double>(static_cast<std::int64_t>(value));
  if (truncated == value) return value;
  return truncated > value ? truncated - 1 : truncated;
}

// INT(s) / scale with s = scaledValue + 0.5 rounded to single precision
// before INT, the quotient rounded to single precision. The caller forms
// scaledValue = scale * x in the order the computation needs, so products
// keep their order: (1000 * thicknessCal) * diameterIn.
[[nodiscard]] inline float RoundScaled(double scaledValue, double scale) {
  const float sum = static_cast<float>(scaledValue + 0.5);
  return static_cast<float>(Int(sum) / scale);
}

// The value rounded to the nearest 0.001: RoundScaled(1000 * value, 1000).
[[nodiscard]] inline float RoundThousandth(double value) {
  return RoundScaled(1000.0 * value, 1000.0);
}

// The value rounded to the nearest 0.0001: RoundScaled(10000 * value, 10000).
[[nodiscard]] inline float RoundTenThousandth(double value) {
  return RoundScaled(10000.0 * value, 10000.0);
}

}  // namespace nbl::detail
