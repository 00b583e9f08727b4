#include "tables/perforation.h"

nbl::Result<PerforationSet> ComputePerforation(const TableRequest& request) {
  PerforationSet set{.request = request, .answers = {}};
  for (const double obliquityDeg : request.obliquitiesDeg) {
    const nbl::ShotAndPlate shot = ShotAt(request, obliquityDeg);
    const nbl::Result<nbl::RunValues> run = nbl::ComputeRunValues(shot);
    if (!run.ok()) return run.error();
    const nbl::Result<nbl::PerforationAnswer> answer =
        nbl::FindPerforatedPlates(shot, request.perforatedByFps.value_or(0));
    if (!answer.ok()) return answer.error();
    set.answers.push_back({.run = run.value(), .answer = answer.value()});
  }
  return set;
}
