#include "core/entry_rules.h"

#include <cmath>

#include "core/nbl_core.h"
#include "core/rounding.h"

namespace nbl::detail {

namespace {

constexpr double kMaximumPlateCal = 6;
constexpr double kMaximumInitialCal = 2;
// The smallest thickness step, and the least gap between initial and final
// thickness, enter as the single-precision value nearest to 0.001.
constexpr double kThousandth = 0.001f;

bool PlateThicknessLimits(double valueIn, const EntryBounds& bounds) {
  return PlateCalibersWithinLimits(valueIn / bounds.impact.projectileDiameterIn);
}

bool StrikingVelocityLimits(double velocity) {
  return velocity > 0 && Int(velocity) == velocity && velocity <= nbl::kMaximumStrikingVelocityFps;
}

}  // namespace

bool WithinEntryLimits(EntryKind kind, float stored, const EntryBounds& bounds) {
  // An infinite value (a number beyond single precision) is outside every
  // entry's limits, whatever its bounds say.
  if (!std::isfinite(stored)) return false;
  const double value = stored;
  switch (kind) {
    case EntryKind::kDiameter:
    case EntryKind::kWeight:
    case EntryKind::kPlateDensity:
    case EntryKind::kPlateQuality:
    case EntryKind::kShatterThickness: return value > 0;
    case EntryKind::kPlateThickness: return PlateThicknessLimits(value, bounds);
    case EntryKind::kInitialThickness: return value >= 0 && value <= kMaximumInitialCal;
    case EntryKind::kFinalThickness:
      return value >= bounds.impact.initialThicknessCal + kThousandth &&
             value <= kMaximumPlateCal;
    case EntryKind::kThicknessStep:
      return value >= kThousandth && value <= bounds.maximumStepCal;
    case EntryKind::kStrikingVelocity: return StrikingVelocityLimits(value);
    case EntryKind::kObliquity: return value >= 0 && value <= nbl::kMaximumObliquityDeg;
  }
  return false;
}

}  // namespace nbl::detail
