// The input sequence of every run: it fills the ImpactCase entry by entry
// (projectile, plate or range of plates, plate material, velocity,
// obliquity, shatter thickness), writes the help and the thickness lines in
// between, and computes the values derived from the entries. It writes and
// reads only through the console and changes only the ImpactCase (and, by
// its hook, the model's run values). Units: inches, pounds, feet/second,
// degrees, calibers; all stored values single precision.
#pragma once

#include "frame/console.h"
#include "frame/impact_case.h"
#include "frame/program_profile.h"

// The values every program starts with, before the first entry: the
// defaults of diameter, weight, density, plate quality, obliquity and
// thickness step, and the program's right-angles shatter thickness.
[[nodiscard]] ImpactCase InitialImpactCase(const ProgramProfile& profile);

// Runs the whole sequence, from the diameter entry to the derived values
// and the model's run preparation.
void RunInputSequence(Console& console, const ProgramProfile& profile,
                      ImpactCase& impact);

// Records the plate choice of this run; a change from the other mode clears
// the thickness fields, so no value of one kind of run is offered to the
// other.
void CheckPlateMode(ImpactCase& impact, PlateMode chosen);

// The first plate of a multi-plate run: the initial thickness, rounded to
// 0.001 caliber, becomes the plate computed next, with its thickness in
// inches formed as (1000 x calibers) x D and rounded to 0.001.
void StartAtInitialThickness(ImpactCase& impact);

// The largest thickness step of a multi-plate run, final minus initial
// thickness in calibers, stored in single precision.
[[nodiscard]] float MaximumThicknessStepCal(const ImpactCase& impact);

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
