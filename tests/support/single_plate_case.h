// A single plate as the report's tests give it: the projectile, the
// plate and the limit a model answered, made into the records the report
// reads. Shared by the tests of the report's figures and of its printing.
#pragma once

#include "core/derived_values.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

namespace single_plate_case {

using nbl::detail::ImpactCase;
using nbl::detail::LimitResult;

struct Plate {
  float diameterIn = 3;
  float weightLb = 13;
  float velocity = 1000;
  float obliquityDeg = 0;
  float thicknessIn = 1.65f;
  float densityLbPerIn3 = 0.2833f;
};

inline ImpactCase CaseFor(const Plate& plate) {
  ImpactCase impact;
  impact.projectileDiameterIn = plate.diameterIn;
  impact.projectileWeightLb = plate.weightLb;
  impact.strikingVelocity = plate.velocity;
  impact.obliquityDeg = plate.obliquityDeg;
  impact.plateThicknessIn = plate.thicknessIn;
  impact.plateDensity = plate.densityLbPerIn3;
  nbl::detail::ComputeObliquityValues(impact);
  return impact;
}

inline LimitResult Limit(float nbl, bool shattered) {
  LimitResult result;
  result.nblActual = nbl;
  result.nblStsDefault = nbl;
  result.shattered = shattered ? 1.0f : 0.0f;
  return result;
}

// A 6-inch, 105-pound projectile at 1850 feet/second and 20 degrees
// against a 2-inch plate: the worked case of both programs.
inline constexpr Plate kSixInch{6, 105, 1850, 20, 2};

}  // namespace single_plate_case
