#include "core/rounding.h"

#include <cmath>

namespace nbl::detail {

double Int(double value) { return std::floor(value); }

float RoundScaled(double scaledValue, double scale) {
  const float sum = static_cast<float>(scaledValue + 0.5);
  return static_cast<float>(Int(sum) / scale);
}

float RoundThousandth(double value) { return RoundScaled(1000.0 * value, 1000.0); }

float RoundTenThousandth(double value) {
  return RoundScaled(10000.0 * value, 10000.0);
}

}  // namespace nbl::detail
