/*
 * Derives the angle, shatter and weight values of an ImpactCase from its entries and steps its
 * plate thickness through a table, changing the case in place. Arithmetic runs in double precision
 * and is narrowed to float at each stored value, so later steps build on the narrowed figures.
 * Obliquity values must precede shatter values, which read the capped angle.
 */
#include "core/derived_values.h"

#include <cmath>

#include "core/rounding.h"

namespace nbl::detail {

namespace {

// Both constants of the radians conversion are double precision.
constexpr double kPi = 3.141592654;
// The shatter thickness falls linearly with obliquity down to 75% at 60
// degrees; the slope is double precision.
constexpr double kShatterSlopePerDeg = 0.00416667;
// Without the cap, 80 degrees would give a factor of about 0.667 instead of staying at 0.75.
constexpr float kShatterObliquityCapDeg = 60;

}  // namespace

// Sets entries only; the derived fields still need ComputeDerivedValues before a plate is
// evaluated.
ImpactCase DefaultImpactCase(float shatterThicknessNormalCal) {
  ImpactCase impact;
  impact.plateQuality = 1;
  impact.projectileDiameterIn = 3;
  impact.projectileWeightLb = 13;
  impact.plateDensity = 0.2833f;
  impact.thicknessStepCal = kDefaultThicknessStepCal;
  impact.obliquityDeg = 0;
  impact.shatterThicknessNormalCal = shatterThicknessNormalCal;
  return impact;
}

// The rounded thickness is written back as the initial value too, so the table's stated start
// equals its first plate.
void StartAtInitialThickness(ImpactCase& impact) {
  impact.plateThicknessCal = RoundThousandth(impact.initialThicknessCal);
  impact.initialThicknessCal = impact.plateThicknessCal;
  impact.plateThicknessIn = ThousandthsTimes(impact.plateThicknessCal, impact.projectileDiameterIn);
}

float MaximumThicknessStepCal(const ImpactCase& impact) {
  return static_cast<float>(double{impact.finalThicknessCal} - impact.initialThicknessCal);
}

float NextThicknessCal(const ImpactCase& impact) {
  // Rounding after each step keeps the plates on the 0.001 grid, as the binary error of a step
  // would otherwise build up over thousands of plates.
  const float next = RoundScaled(
      (double{impact.plateThicknessCal} + impact.thicknessStepCal) * 1000.0, 1000.0);
  // The last step may be shorter: 0.9 plus 0.25 with a final 1 gives 1. Further calls keep
  // returning the final thickness, so the caller has to detect the end.
  return next >= impact.finalThicknessCal ? impact.finalThicknessCal : next;
}

void AdvanceThickness(ImpactCase& impact) {
  impact.plateThicknessCal = NextThicknessCal(impact);
  impact.plateThicknessIn = ThousandthsTimes(impact.plateThicknessCal, impact.projectileDiameterIn);
}

void ComputeDerivedValues(ImpactCase& impact, double shatterThicknessScale) {
  ComputeObliquityValues(impact);
  ComputeShatterValues(impact, shatterThicknessScale);
  ComputeWeightPerDiameterCubed(impact);
}

void ComputeObliquityValues(ImpactCase& impact) {
  const double obliquityDeg = impact.obliquityDeg;
  impact.shatterObliquityDeg =
      obliquityDeg >= kShatterObliquityCapDeg ? kShatterObliquityCapDeg : impact.obliquityDeg;
  impact.obliquityRad = static_cast<float>(obliquityDeg * kPi / 180.0);
  // The cosine is taken of the radians already narrowed to float; using the double value could
  // change the last digits.
  impact.cosObliquity = static_cast<float>(std::cos(double{impact.obliquityRad}));
  impact.cosObliquitySquared = static_cast<float>(std::pow(double{impact.cosObliquity}, 2));
}

void ComputeShatterValues(ImpactCase& impact, double shatterThicknessScale) {
  impact.shatterObliquityFactor =
      static_cast<float>(1.0 - impact.shatterObliquityDeg * kShatterSlopePerDeg);
  const float rawCal = static_cast<float>(double{impact.shatterObliquityFactor} *
                                          impact.shatterThicknessNormalCal);
  // The calibers are rounded to the given scale, but the inches below start from the unrounded
  // value. At 30 degrees, 1.1073 times 0.875 is 0.96889, kept as 0.9689 with a scale of 10000.
  impact.shatterThicknessCal = RoundScaled(shatterThicknessScale * rawCal, shatterThicknessScale);
  impact.shatterThicknessIn = ThousandthsTimes(rawCal, impact.projectileDiameterIn);
}

void ComputeWeightPerDiameterCubed(ImpactCase& impact) {
  // The default shot gives 13/27, about 0.4815; the diameter must not be zero.
  impact.weightPerDiameterCubed = static_cast<float>(
      impact.projectileWeightLb / std::pow(double{impact.projectileDiameterIn}, 3));
}

}  // namespace nbl::detail
