// The input sequence of every run: it fills the ImpactCase entry by entry
// (projectile, plate or range of plates, plate material, velocity,
// obliquity, shatter thickness), writes the help and the thickness lines in
// between, and computes the values derived from the entries. It writes and
// reads only through the console and changes only the ImpactCase (and, by
// its hook, the model's run values). Units: inches, pounds, feet/second,
// degrees, calibers; all stored values single precision.
#pragma once

#include "core/derived_values.h"
#include "frame/console.h"
#include "frame/program_profile.h"
#include "models/records/impact_case.h"

using nbl::detail::ImpactCase;
using nbl::detail::PlateMode;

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
