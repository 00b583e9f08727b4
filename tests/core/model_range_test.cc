// The model's range: the diameter at which each nose's size scale factor
// stops being positive, worked out by hand and tested from both sides, and
// the other inputs, which never turn a limit negative, at both ends of
// their computable range.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

// The diameter at which 1 - ln(D / 3) x slope reaches 0, with the slope as
// the model holds it (0.45 and 0.04 in single precision): 3 e^(1 / slope).
double ScaleFactorZeroIn(float slope) { return 3 * std::exp(1 / double{slope}); }

// The largest single-precision value below `bound`.
float LastFloatBelow(double bound) {
  float below = static_cast<float>(bound);
  if (below >= bound) below = std::nextafter(below, 0.0f);
  return below;
}

struct ModelEdge {
  const char* name;
  nbl::Nose nose;
  double zeroIn;
};

const ModelEdge kModelEdges[] = {
    // 27.6834447 inches; 27.5569 with the .45093 of the introduction page.
    {"full_flat", nbl::Nose::kFullFlat, ScaleFactorZeroIn(0.45f)},
    // 3 e^25 inches, about 2.16e11.
    {"tapered_flat", nbl::Nose::kTaperedFlat, ScaleFactorZeroIn(0.04f)},
};

// The nose's default shot scaled to `diameterIn` with the 3-inch, 13-lb
// shot's weight per diameter cubed, so its figures stay computable.
nbl::ShotAndPlate ScaledShot(nbl::Nose nose, double diameterIn) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  shot.diameterIn = diameterIn;
  shot.weightLb = 13.0 / 27.0 * std::pow(diameterIn, 3);
  return shot;
}

TEST(CoreModelRange, DiameterEndsWhereTheSizeScaleFactorStopsBeingPositive) {
  for (const ModelEdge& edge : kModelEdges) {
    SCOPED_TRACE(edge.name);
    const float inside = LastFloatBelow(edge.zeroIn);
    const float outside = std::nextafter(inside, std::numeric_limits<float>::max());
    const nbl::Result<nbl::PreparedShot> answered = nbl::PrepareShot(ScaledShot(edge.nose, inside));
    ASSERT_TRUE(answered.ok()) << inside << ": " << answered.error().message;
    for (const double plateCal : {0.001, 0.5, 6.0}) {
      const nbl::PlateLimits limits = answered->Evaluate(plateCal).value();
      EXPECT_GE(limits.nblActualFps, 0) << plateCal;
      EXPECT_GE(limits.nblStsFps, 0) << plateCal;
    }
    for (const double refusedIn : {double{outside}, edge.zeroIn * 2, 1e38}) {
      const nbl::Result<nbl::PreparedShot> refused =
          nbl::PrepareShot(ScaledShot(edge.nose, refusedIn));
      ASSERT_FALSE(refused.ok()) << refusedIn;
      const nbl::InputError& error = refused.error();
      EXPECT_EQ(error.kind, nbl::ErrorKind::kBeyondModelRange) << error.message;
      EXPECT_EQ(error.input, nbl::Input::kDiameter);
      EXPECT_EQ(error.value, refusedIn);
      ASSERT_TRUE(error.highest.has_value());
      EXPECT_EQ(*error.highest, inside);
      EXPECT_FALSE(error.lowest.has_value());
      EXPECT_EQ(error.problem.rfind("is beyond the model's range: ", 0), 0u) << error.problem;
      // The bound itself, in the fewest digits that read back as it.
      EXPECT_EQ(std::strtof(error.accepted.substr(error.accepted.rfind(' ')).c_str(), nullptr),
                inside)
          << error.accepted;
      EXPECT_EQ(error.accepted.rfind("inches, greater than 0 and at most ", 0), 0u);
      const std::string tail = " " + error.problem + " (accepted: " + error.accepted + ")";
      EXPECT_EQ(error.message.rfind("diameter ", 0), 0u) << error.message;
      EXPECT_EQ(error.message.substr(error.message.size() - tail.size()), tail);
    }
  }
}

// Every question refuses such a diameter, as the first bad input, before
// a later input that is out of range; the value alone, whose range depends
// on the nose, is accepted.
TEST(CoreModelRange, EveryQuestionRefusesTheDiameterFirst) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 152;  // millimetres given as inches
  shot.obliquityDeg = 90;
  const auto expectRefused = [](const nbl::InputError& error) {
    EXPECT_EQ(error.kind, nbl::ErrorKind::kBeyondModelRange) << error.message;
    EXPECT_EQ(error.input, nbl::Input::kDiameter) << error.message;
  };
  expectRefused(nbl::PrepareShot(shot).error());
  expectRefused(nbl::EvaluatePlate(shot, 0.5).error());
  expectRefused(nbl::ReportPlate(shot, 0.5, 1000).error());
  expectRefused(nbl::ComputeTable(shot, {0, 1, 0.1}).error());
  expectRefused(nbl::FindPerforatedPlates(shot, 1000).error());
  expectRefused(nbl::ComputeRunValues(shot).error());
  EXPECT_TRUE(nbl::AcceptInput(nbl::Input::kDiameter, 152).ok());
  // The tapered nose's range reaches far beyond: 152 inches is answered.
  shot.nose = nbl::Nose::kTaperedFlat;
  shot.obliquityDeg = 0;
  shot.weightLb = 13.0 / 27.0 * std::pow(152, 3);
  EXPECT_TRUE(nbl::EvaluatePlate(shot, 0.5).ok());
}

// A computable-range error of the diameter never offers a value beyond the
// model's range: the full flat nose's ends at its last diameter inside.
TEST(CoreModelRange, TheComputableRangeOfTheDiameterStopsAtTheModelsEdge) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 1e-20;
  const nbl::InputError error = nbl::PrepareShot(shot).error();
  EXPECT_EQ(error.kind, nbl::ErrorKind::kBeyondComputableRange);
  ASSERT_TRUE(error.highest.has_value());
  EXPECT_EQ(*error.highest, LastFloatBelow(kModelEdges[0].zeroIn)) << error.message;
}

// Weight, plate quality and plate density reach no negative or otherwise
// meaningless limit: the weight enters as 1 / (W/D^3) (full flat) or
// (W/D^3)^-0.6895 (tapered), the quality as a factor, the density not at
// all. At both ends of each one's computable range every limit is a
// finite number of at least 0, and the density changes none of them.
TEST(CoreModelRange, OtherInputsKeepTheLimitsPositiveAtBothEnds) {
  struct Row {
    nbl::Nose nose;
    double nbl::ShotAndPlate::* field;
    const char* name;
  };
  const Row rows[] = {
      {nbl::Nose::kFullFlat, &nbl::ShotAndPlate::weightLb, "full weight"},
      {nbl::Nose::kTaperedFlat, &nbl::ShotAndPlate::weightLb, "tapered weight"},
      {nbl::Nose::kFullFlat, &nbl::ShotAndPlate::plateQuality, "full quality"},
      {nbl::Nose::kTaperedFlat, &nbl::ShotAndPlate::plateQuality, "tapered quality"},
      {nbl::Nose::kFullFlat, &nbl::ShotAndPlate::plateDensityLbPerIn3, "full density"},
      {nbl::Nose::kTaperedFlat, &nbl::ShotAndPlate::plateDensityLbPerIn3, "tapered density"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const nbl::ShotAndPlate defaults = nbl::DefaultShotAndPlate(row.nose);
    nbl::ShotAndPlate shot = defaults;
    shot.*row.field = 1e300;
    const nbl::InputError error = nbl::PrepareShot(shot).error();
    ASSERT_TRUE(error.lowest && error.highest) << error.message;
    for (const double end : {*error.lowest, *error.highest}) {
      shot.*row.field = end;
      const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(shot);
      ASSERT_TRUE(prepared.ok()) << end << ": " << prepared.error().message;
      for (const double plateCal : {0.001, 0.55, 6.0}) {
        const nbl::PlateLimits limits = prepared->Evaluate(plateCal).value();
        EXPECT_TRUE(std::isfinite(limits.nblActualFps) && limits.nblActualFps >= 0 &&
                    std::isfinite(limits.nblStsFps) && limits.nblStsFps >= 0)
            << end << " at " << plateCal;
        if (row.field == &nbl::ShotAndPlate::plateDensityLbPerIn3) {
          const nbl::PlateLimits unchanged = nbl::EvaluatePlate(defaults, plateCal).value();
          EXPECT_EQ(limits.nblActualFps, unchanged.nblActualFps) << end;
          EXPECT_EQ(limits.nblStsFps, unchanged.nblStsFps) << end;
        }
      }
    }
  }
}

}  // namespace
