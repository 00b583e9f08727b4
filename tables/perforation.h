// The inverse question of nbl-table, --perforated-by: for each requested
// obliquity, which plates of the grid (0.001 to 6 calibers by 0.001, inches
// = calibers x diameter rounded to 0.001) a striking velocity perforates,
// as the core answers it (nbl::FindPerforatedPlates), with the run values
// of the obliquity for the heading of each answer. Writes nothing. Units:
// inches, feet/second, calibers, degrees.
#pragma once

#include <vector>

#include "core/nbl_core.h"
#include "tables/thickness_tables.h"

struct ObliquityAnswer {
  nbl::RunValues run;
  nbl::PerforationAnswer answer;
};

struct PerforationSet {
  TableRequest request;
  std::vector<ObliquityAnswer> answers;  // in the request's order
};

// Requires: request.perforatedByFps. The error of the first bad value when
// one is not accepted.
[[nodiscard]] nbl::Result<PerforationSet> ComputePerforation(const TableRequest& request);
