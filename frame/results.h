// The results of a run: every plate the run computes passes through here.
// RunPlates has the model evaluate the run's first plate (not when it is 0
// calibers) and hands each computed plate to the results screens. It writes
// through the console only, reads the ImpactCase, and keeps the table's run
// state in ResultsRunState.
#pragma once

#include "frame/console.h"
#include "frame/impact_case.h"
#include "frame/limit_result.h"
#include "frame/program_profile.h"

// The run state of the results screens; zero when a run begins.
struct ResultsRunState {
  int blockShown = 0;  // 1 once the "FINAL RESULTS" block is written
  int rowCounter = 0;  // thickness advances since the block
};

// Computes and reports the plates of one run, from the first plate the
// input sequence left in the ImpactCase.
void RunPlates(Console& console, const ProgramProfile& profile,
               ImpactCase& impact, LimitResult& result,
               ResultsRunState& runState);
