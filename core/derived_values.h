// The arithmetic of the input sequence and of a table's plates, apart from
// any screen: the values every run derives from its entries (capped
// obliquity, cosine, shatter obliquity factor, shatter thickness at
// obliquity, W/D^3), the first plate of a table and the advance from plate
// to plate. The dialogue and the core both compute through these, so a
// table has the same plates everywhere. Units: inches, pounds, degrees,
// calibers; every stored value single precision, evaluated in double.
#pragma once

#include "core/rounding.h"
#include "models/records/impact_case.h"

namespace nbl::detail {

// The step a new thickness range starts with, in calibers.
inline constexpr float kDefaultThicknessStepCal = 0.001f;

// The values every program starts with, before the first entry: the
// defaults of diameter, weight, density, plate quality, obliquity and
// thickness step, and the given right-angles shatter thickness.
[[nodiscard]] ImpactCase DefaultImpactCase(float shatterThicknessNormalCal);

// A thickness (1000 x first) x second, rounded to 0.001: the inches of a
// plate of `first` calibers of diameter `second`, and the like. Inline, as
// every plate forms its inches through it.
[[nodiscard]] inline float ThousandthsTimes(float first, float second) {
  return RoundScaled(1000.0 * first * second, 1000.0);
}

// The first plate of a multi-plate run: the initial thickness, rounded to
// 0.001 caliber, becomes the plate computed next, with its thickness in
// inches formed as (1000 x calibers) x D and rounded to 0.001.
void StartAtInitialThickness(ImpactCase& impact);

// The largest thickness step of a multi-plate run, final minus initial
// thickness in calibers, stored in single precision.
[[nodiscard]] float MaximumThicknessStepCal(const ImpactCase& impact);

// Moves plateThicknessCal by the step, rounded to 0.001 and never past the
// final thickness, and plateThicknessIn with it.
// Requires: plateThicknessCal < finalThicknessCal.
void AdvanceThickness(ImpactCase& impact);

// The plate AdvanceThickness moves plateThicknessCal to, in calibers.
[[nodiscard]] float NextThicknessCal(const ImpactCase& impact);

// Every value the input sequence derives from the entries: the obliquity
// values, the shatter values (calibers to 1/scale) and W/D^3.
void ComputeDerivedValues(ImpactCase& impact, double shatterThicknessScale);

// Capped obliquity, radians, cosine and squared cosine from obliquityDeg.
void ComputeObliquityValues(ImpactCase& impact);

// Shatter obliquity factor and the shatter thickness at obliquity, in
// calibers (to 1/scale) and inches (to 0.001). Requires the obliquity
// values.
void ComputeShatterValues(ImpactCase& impact, double shatterThicknessScale);

// W/D^3 in pounds per cubic inch.
void ComputeWeightPerDiameterCubed(ImpactCase& impact);

}  // namespace nbl::detail
