// Rounding to a fixed step, with INT as floor: the rule behind every value
// the programs keep rounded (thicknesses to 0.001 or 0.0001, the exit angle
// to 0.01, whole feet/second). Shared by the dialogue and every front end of
// the core, so all of them round alike. Arithmetic in double; results are
// single precision.
#pragma once

namespace nbl::detail {

// INT: the largest whole number not greater than the value.
[[nodiscard]] double Int(double value);

// INT(s) / scale with s = scaledValue + 0.5 rounded to single precision
// before INT, the quotient rounded to single precision. The caller forms
// scaledValue = scale * x in the order the computation needs, so products
// keep their order: (1000 * thicknessCal) * diameterIn.
[[nodiscard]] float RoundScaled(double scaledValue, double scale);

// The value rounded to the nearest 0.001: RoundScaled(1000 * value, 1000).
[[nodiscard]] float RoundThousandth(double value);

// The value rounded to the nearest 0.0001: RoundScaled(10000 * value, 10000).
[[nodiscard]] float RoundTenThousandth(double value);

}  // namespace nbl::detail
