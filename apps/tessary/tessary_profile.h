// The profile of `tessary`, the tapered-flat-nose calculator: its pages, its
// input texts and initial shatter thickness, and the hooks to its model.
#pragma once

#include "frame/program_profile.h"

[[nodiscard]] ProgramProfile TessaryProfile(ModelHooks model);
