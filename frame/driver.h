// The spine of both programs: start-up, the title and introduction pages,
// the defaults page, and the run loop (input sequence, the model and the
// results, "Run Again (Y/N)? "). The frame is shared; each program hands it
// its ProgramProfile. The driver owns the ImpactCase for the life of the
// program and the per-run records inside the run loop. It reads no command
// line, environment or file.
#pragma once

#include "frame/console.h"
#include "frame/program_profile.h"

// Runs the whole dialogue on the console and returns the exit status: 0
// when the user answers N to "Run Again (Y/N)? ", 1 when input ends first.
[[nodiscard]] int RunProgram(const ProgramProfile& profile, Console& console);
