// The limits and the rounding of every value a user gives, one rule shared
// by the dialogue's entries and every front end of the core: a given value
// is stored in single precision, rounded to 0.001 where its entry rounds
// before the test, tested against the entry's limits, and rounded to 0.001
// where the entry rounds after it. A value that is not finite in single
// precision passes no limits. Units as the entries take them: inches,
// pounds, pounds per cubic inch, feet/second, degrees, calibers.
#pragma once

#include <cmath>
#include <optional>

#include "core/nbl_core.h"
#include "core/rounding.h"
#include "models/records/impact_case.h"

namespace nbl::detail {

// The eleven values, by the entry that takes each in the dialogue.
enum class EntryKind {
  kDiameter,           // inches, greater than 0
  kWeight,             // pounds, greater than 0
  kPlateThickness,     // inches, 0.001 to 6 calibers of the diameter
  kInitialThickness,   // calibers, 0 to 2
  kFinalThickness,     // calibers, initial + 0.001 to 6
  kThicknessStep,      // calibers, 0.001 to final - initial
  kPlateDensity,       // pounds per cubic inch, greater than 0
  kPlateQuality,       // greater than 0
  kStrikingVelocity,   // feet/second, a whole number from 1 to 3500
  kObliquity,          // degrees, 0 to 80
  kShatterThickness,   // calibers, greater than 0
};

enum class EntryRounding {
  kNone,
  kTypedBeforeTest,    // a typed value is rounded to 0.001 before the test
  kAcceptedAfterTest,  // the accepted value is rounded to 0.001
};

// What an entry's limits may depend on besides its own value: the diameter
// (plate thickness), the initial thickness (final thickness) and the
// largest step (thickness step).
struct EntryBounds {
  const ImpactCase& impact;
  float maximumStepCal = 0;  // final minus initial thickness, this run
};

// The rules are inline, as every value of every shot passes through them.
[[nodiscard]] inline EntryRounding RoundingOf(EntryKind kind) {
  switch (kind) {
    case EntryKind::kPlateThickness:
    case EntryKind::kFinalThickness: return EntryRounding::kTypedBeforeTest;
    case EntryKind::kInitialThickness:
    case EntryKind::kThicknessStep: return EntryRounding::kAcceptedAfterTest;
    default: return EntryRounding::kNone;
  }
}

// The value the entry keeps when `typed` is given, before its test.
[[nodiscard]] inline float TypedEntryValue(EntryKind kind, double typed) {
  const float value = static_cast<float>(typed);
  return RoundingOf(kind) == EntryRounding::kTypedBeforeTest ? RoundThousandth(value) : value;
}

// The plate-thickness entry's limits on a plate in calibers, its inches
// over the diameter: 0.001 to 6. The lower bound sits a hair below 0.001
// in double precision so a plate of exactly one thousandth passes.
[[nodiscard]] inline bool PlateCalibersWithinLimits(double thicknessCal) {
  return thicknessCal >= 0.0009999999 && thicknessCal <= 6;
}

// Whether a kept value passes the entry's limits, tested in double.
[[nodiscard]] inline bool WithinEntryLimits(EntryKind kind, float stored,
                                            const EntryBounds& bounds) {
  constexpr double kMaximumPlateCal = 6;
  constexpr double kMaximumInitialCal = 2;
  // The smallest thickness step, and the least gap between initial and
  // final thickness, enter as the single-precision value nearest to 0.001.
  constexpr double kThousandth = 0.001f;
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
    case EntryKind::kPlateThickness:
      return PlateCalibersWithinLimits(value / bounds.impact.projectileDiameterIn);
    case EntryKind::kInitialThickness: return value >= 0 && value <= kMaximumInitialCal;
    case EntryKind::kFinalThickness:
      return value >= bounds.impact.initialThicknessCal + kThousandth &&
             value <= kMaximumPlateCal;
    case EntryKind::kThicknessStep:
      return value >= kThousandth && value <= bounds.maximumStepCal;
    case EntryKind::kStrikingVelocity:
      return value > 0 && Int(value) == value && value <= nbl::kMaximumStrikingVelocityFps;
    case EntryKind::kObliquity: return value >= 0 && value <= nbl::kMaximumObliquityDeg;
  }
  return false;
}

// The value an entry keeps once its test is passed.
[[nodiscard]] inline float AcceptedEntryValue(EntryKind kind, float value) {
  return RoundingOf(kind) == EntryRounding::kAcceptedAfterTest ? RoundThousandth(value) : value;
}

// The whole rule: the value kept when `typed` is accepted, empty when the
// entry would ask again.
[[nodiscard]] inline std::optional<float> AcceptEntryValue(EntryKind kind, double typed,
                                                           const EntryBounds& bounds) {
  const float value = TypedEntryValue(kind, typed);
  if (!WithinEntryLimits(kind, value, bounds)) return std::nullopt;
  return AcceptedEntryValue(kind, value);
}

// The plate-thickness entry's whole rule for a plate given in calibers,
// as AcceptEntryValue gives it against a diameter of 1 inch. Inline, as
// every plate of an array passes it.
[[nodiscard]] inline std::optional<float> AcceptPlateCalibers(double typedCal) {
  const float value = RoundThousandth(static_cast<float>(typedCal));
  if (!std::isfinite(value) || !PlateCalibersWithinLimits(value)) return std::nullopt;
  return value;
}

}  // namespace nbl::detail
