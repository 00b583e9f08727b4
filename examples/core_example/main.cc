// A small program outside the tree that computes through the installed
// core: the single-plate report of a 3-inch, 13-pound full-flat shot at
// 1500 feet/second against 0.55 caliber of STS at 30 degrees, then which
// plates that shot perforates, then what a bad input answers.
#include <cstdio>

#include <nbl_core.h>

int main() {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.obliquityDeg = 30;

  const nbl::Result<nbl::PlateReport> report = nbl::ReportPlate(shot, 0.55, 1500);
  if (!report.ok()) {
    std::fprintf(stderr, "%s\n", report.error().message.c_str());
    return 1;
  }
  const nbl::PlateReport& plate = report.value();
  std::printf("NBL(Actual) of %g cal (%g in) at %g deg: %g ft/s\n", plate.limits.thicknessCal,
              plate.limits.thicknessIn, shot.obliquityDeg, plate.limits.nblActualFps);
  if (plate.hole) {
    std::printf("at %g ft/s: hole, exit angle %g deg, plug %g lb, plug %g ft/s, shot %g ft/s\n",
                plate.velocityFps, *plate.exitAngleDeg, *plate.plugWeightLb,
                *plate.plugVelocityFps, *plate.projectileVelocityFps);
  }

  const nbl::Result<nbl::PerforationAnswer> inverse = nbl::FindPerforatedPlates(shot, 1500);
  if (inverse.ok() && inverse.value().thickestPerforated) {
    const nbl::GridPlate& thickest = *inverse.value().thickestPerforated;
    std::printf("1500 ft/s perforates every plate up to %g cal (%g in, NBL %g ft/s)\n",
                thickest.thicknessCal, thickest.thicknessIn, thickest.nblActualFps);
  }

  shot.diameterIn = 0;
  const nbl::Result<nbl::PlateLimits> bad = nbl::EvaluatePlate(shot, 0.55);
  if (!bad.ok()) std::printf("error: %s\n", bad.error().message.c_str());
  return 0;
}
