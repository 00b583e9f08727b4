// The profile of `corvane`, the full-flat-nose calculator: its pages, its
// input texts and initial shatter thickness, and the hooks to its model.
#pragma once

#include "frame/program_profile.h"
#include "models/full_flat/full_flat_model.h"

using nbl::detail::CorrectionTable;

// The model's state for the life of the program.
struct CorvaneModel {
  CorrectionTable correctionTable;
};

// The frame's hooks into the full-flat-nose model, working on `model`,
// which must outlive them.
[[nodiscard]] ModelHooks CorvaneModelHooks(CorvaneModel& model);

[[nodiscard]] ProgramProfile CorvaneProfile(ModelHooks model);
