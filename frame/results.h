// The results of a run: every plate the run computes passes through here.
// Once per run the "FINAL RESULTS" block summarises the entries; a
// single-plate run then gets its report, a multi-plate run one table row per
// plate, from the initial to the final thickness, with one pause after the
// 25th row and a stop once both limits pass 3500 feet/second. Writes
// through the console only; changes the plate thickness fields of the
// ImpactCase as the table advances. Thicknesses in calibers and inches.
#pragma once

#include "core/derived_values.h"
#include "frame/console.h"
#include "frame/program_profile.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

using nbl::detail::ImpactCase;
using nbl::detail::LimitResult;

// The run state of the results screens; zero when a run begins.
struct ResultsRunState {
  int blockShown = 0;  // 1 once a table row is written in this run
  int rowCounter = 0;  // thickness advances since the block
};

// Computes and reports the plates of one run, from the first plate the
// input sequence left in the ImpactCase: the model evaluates each plate
// (not a first plate of 0 calibers) and the results step reports it.
void RunPlates(Console& console, const ProgramProfile& profile,
               ImpactCase& impact, LimitResult& result,
               ResultsRunState& runState);

// The results step for the plate just computed: the block once per run,
// then the report or a table row. Returns true when another plate follows,
// with the ImpactCase already advanced to it.
[[nodiscard]] bool ReportPlateResult(Console& console, const ProgramProfile& profile,
                                     ImpactCase& impact, LimitResult& result,
                                     ResultsRunState& runState);

void PrintFinalResultsBlock(Console& console, const ImpactCase& impact,
                            const ProgramProfile& profile);

// One table row, preceded once per run by the shatter notice; sets
// blockShown and moves a due shatterNotice to shown (-1).
void PrintTableRow(Console& console, const ImpactCase& impact,
                   LimitResult& result, ResultsRunState& runState);
