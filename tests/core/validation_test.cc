// The one published trial the model is compared with (docs/validation.md):
// a 20 mm, 197 g hardened flat-nosed projectile against 12 mm of the
// 84,100 psi steel, plate quality 0.9, at right angles; reported ballistic
// limit 184.5 m/s. It is the trial the model's scale factor was fitted
// to, so this checks the fit is still there, not the model's skill.
#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

TEST(Validation, TwentyMillimetreFlatNoseTrialGives184MetresPerSecond) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 0.7874;
  shot.weightLb = 0.4343;
  shot.plateQuality = 0.9;
  shot.obliquityDeg = 0;
  const nbl::PlateLimits limits = nbl::EvaluatePlate(shot, 0.6).value();
  EXPECT_EQ(limits.thicknessIn, 0.472f);  // 12 mm to the model's 0.001 inch
  EXPECT_FALSE(limits.shattered);
  EXPECT_EQ(limits.nblActualFps, 605);
  // 184.4 m/s against the trial's 184.5.
  EXPECT_NEAR(limits.nblActualFps * kMetresPerFoot, 184.5, 0.15);
}

}  // namespace
