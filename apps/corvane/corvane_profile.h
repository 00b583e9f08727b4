// The profile of `corvane`, the full-flat-nose calculator: its pages, its
// input texts and initial shatter thickness, and the hooks to its model.
#pragma once

#include "frame/program_profile.h"

[[nodiscard]] ProgramProfile CorvaneProfile(ModelHooks model);
