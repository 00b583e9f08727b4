// The arithmetic of the single-plate report, apart from its printing: the
// verdict, both energy densities and, when the striking velocity reaches the
// limit, the exit angle, the plug weight and the velocities of plug and
// projectile after an elastic collision. The dialogue prints these values
// and the core answers with them. Units: feet/second, pounds, inches,
// degrees, foot-pounds per cubic inch; every value single precision, each
// step evaluated in double and stored. Nothing here changes its inputs.
#pragma once

#include "core/nbl_core.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

namespace nbl::detail {

// How the plug of a perforated plate is weighed.
enum class PlugRule {
  // A cylinder of the full diameter; 1.333 times that when shattered.
  kFullDiameter,
  // A cylinder of the 0.85-caliber face when whole; twice a full-diameter
  // cylinder when shattered.
  kTaperedFace,
};

// The report's values, rounded as they are printed.
struct SinglePlateFigures {
  bool shattered = false;
  float nbl = 0;               // feet/second, as the model left it
  bool aboveCeiling = false;   // nbl > 3500: nothing follows the verdict
  float energyDensity = 0;     // foot-pounds per cubic inch, whole
  float energyDensityNormal = 0;  // the same times COS(OB)^2, whole
  bool hole = false;           // the striking velocity reaches the limit
  float turningAngleDeg = 0;   // unrounded; exit angle = OB - turning angle
  float exitAngleDeg = 0;      // to 0.01
  float plugWeightLb = 0;      // to 0.001
  float plugVelocity = 0;      // feet/second, whole, along the exit angle
  float projectileVelocity = 0;  // negative when the projectile rebounds
};

// Computes the report of one plate. Values of later steps stay 0 where the
// report ends early (above the ceiling, or no hole). Where the model's
// limit leaves the collision undefined it takes the physical limit: a limit
// of 0 means no resistance, so the path does not turn (exit angle = OB) and
// the whole striking velocity remains; a negative limit larger than the
// striking velocity leaves no remaining velocity. An infinite plug weight
// stops the projectile's forward motion: the plug stays at rest and the
// projectile rebounds with the remaining velocity.
[[nodiscard]] SinglePlateFigures ComputeSinglePlateFigures(
    const ImpactCase& impact, const LimitResult& result, PlugRule plugRule);

}  // namespace nbl::detail
