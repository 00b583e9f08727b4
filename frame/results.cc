#include "frame/results.h"

void RunPlates(Console&, const ProgramProfile& profile, ImpactCase& impact,
               LimitResult& result, ResultsRunState&) {
  if (impact.plateThicknessCal != 0) profile.model.evaluatePlate(impact, result);
}
