// The profile of `tessary`, the tapered-flat-nose calculator: its pages, its
// input texts and initial shatter thickness, and the hooks to its model.
#pragma once

#include "frame/program_profile.h"
#include "models/tapered/tapered_model.h"

using nbl::detail::EncsTables;
using nbl::detail::TaperedRunValues;

// The model's state for the life of the program: its tables, and the run
// values of the current run.
struct TessaryModel {
  EncsTables encsTables;
  TaperedRunValues runValues;
};

// The frame's hooks into the tapered model, working on `model`, which must
// outlive them.
[[nodiscard]] ModelHooks TessaryModelHooks(TessaryModel& model);

[[nodiscard]] ProgramProfile TessaryProfile(ModelHooks model);
