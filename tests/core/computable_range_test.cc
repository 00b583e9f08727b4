// The edges of the computable range, worked out by hand from the model's
// formulas and the single-precision range, each tested from both sides:
// a value just inside is answered, one just outside is refused as beyond
// the computable range, naming the input. Every other input keeps its
// default (3 inches, 13 pounds, QA 1, right angles).
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

constexpr double kLargest = std::numeric_limits<float>::max();

// The full-flat limit of the thickest plate, 6 calibers, where the
// thickness factor is (6 + 0.075) / 0.625 and the shot shatters (0.8 <= 6):
// 2 x 9.72 x 907.017 x G x S with G = 0.381145 D^3 / W and
// S = 1 - 0.45 ln(D / 3). It leaves single precision first.
double FullFlatThickestLimit(double diameterIn, double weightLb, double quality) {
  const double thicknessFactor = (6 + 0.075) / 0.625;
  const double weightTerm = 0.381145 * std::pow(diameterIn, 3) / weightLb;
  const double scale = 1 - 0.45 * std::log(diameterIn / 3);
  return 2 * thicknessFactor * 907.017 * weightTerm * scale * quality;
}

// The tapered squared limit per caliber at 6 calibers, right angles:
// (0.9804 k)^2 x 6 must stay in single precision, so k at most this.
const double kTaperedLargestCoefficient = std::sqrt(kLargest / 6) / 0.9804;

// k = 1148.472 / (W/D^3)^0.6895 x (1 - 0.04 ln(D / 3))^0.5.
double TaperedCoefficient(double diameterIn, double weightLb) {
  return 1148.472 / std::pow(weightLb / std::pow(diameterIn, 3), 0.6895) *
         std::sqrt(1 - 0.04 * std::log(diameterIn / 3));
}

// The root of an increasing `f` between `low` and `high`, by halving in
// the logarithm.
template <typename F>
double Root(F f, double low, double high) {
  for (int step = 0; step < 200; ++step) {
    const double middle = std::sqrt(low * high);
    if (f(middle) > 0) high = middle;
    else low = middle;
  }
  return low;
}

struct Edge {
  const char* name;
  nbl::Nose nose;
  nbl::Input input;
  double bound;
  bool upper;  // the largest computable value, or the smallest
};

const Edge kEdges[] = {
    // The thickest plate, 6 calibers, rounds to 0 inches below 0.0005 / 6.
    {"full_diameter_low", nbl::Nose::kFullFlat, nbl::Input::kDiameter, 0.0005 / 6, false},
    {"tapered_diameter_low", nbl::Nose::kTaperedFlat, nbl::Input::kDiameter, 0.0005 / 6, false},
    // The full-flat diameter ends at the model's range first (its size
    // scale factor turns negative long before the limit could overflow).
    // The tapered coefficient grows as D^2.07 and the squared limit overflows.
    {"tapered_diameter_high", nbl::Nose::kTaperedFlat, nbl::Input::kDiameter,
     Root([](double d) { return TaperedCoefficient(d, 13) - kTaperedLargestCoefficient; }, 100,
          1e20),
     true},
    // A light shot: the limit goes as 1/W.
    {"full_weight_low", nbl::Nose::kFullFlat, nbl::Input::kWeight,
     FullFlatThickestLimit(3, 1, 1) / kLargest, false},
    {"tapered_weight_low", nbl::Nose::kTaperedFlat, nbl::Input::kWeight,
     27 * std::pow(1148.472 / kTaperedLargestCoefficient, 1 / 0.6895), false},
    // The limit goes as QA.
    {"full_quality_high", nbl::Nose::kFullFlat, nbl::Input::kPlateQuality,
     kLargest / FullFlatThickestLimit(3, 13, 1), true},
    {"tapered_quality_high", nbl::Nose::kTaperedFlat, nbl::Input::kPlateQuality,
     kLargest / (2 * 6 * 0.9804 * 1900.9985), true},
    // The shatter thickness in inches, 1000 x S x D before its rounding,
    // and in calibers 1000 S (tapered 10000 S) rounded to a whole number.
    {"full_shatter_high", nbl::Nose::kFullFlat, nbl::Input::kShatterNormal, kLargest / 3000,
     true},
    {"tapered_shatter_high", nbl::Nose::kTaperedFlat, nbl::Input::kShatterNormal,
     kLargest / 10000, true},
    {"full_shatter_low", nbl::Nose::kFullFlat, nbl::Input::kShatterNormal, 0.0005, false},
    {"tapered_shatter_low", nbl::Nose::kTaperedFlat, nbl::Input::kShatterNormal, 0.00005, false},
    // Density enters no limit, only the report: the single-precision
    // range itself bounds it.
    {"full_density_low", nbl::Nose::kFullFlat, nbl::Input::kPlateDensity,
     std::numeric_limits<float>::min(), false},
};

nbl::ShotAndPlate ShotWith(nbl::Nose nose, nbl::Input input, double value) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  switch (input) {
    case nbl::Input::kDiameter: shot.diameterIn = value; break;
    case nbl::Input::kWeight: shot.weightLb = value; break;
    case nbl::Input::kPlateQuality: shot.plateQuality = value; break;
    case nbl::Input::kPlateDensity: shot.plateDensityLbPerIn3 = value; break;
    case nbl::Input::kShatterNormal: shot.shatterNormalCal = value; break;
    default: break;
  }
  return shot;
}

TEST(CoreComputableRange, HandWorkedEdgesHoldFromBothSides) {
  // The hand formulas round differently from the model's stored steps, so
  // each side is taken a hundred-thousandth away from the edge.
  constexpr double kMargin = 1e-5;
  for (const Edge& edge : kEdges) {
    SCOPED_TRACE(edge.name);
    const double inside = edge.bound * (edge.upper ? 1 - kMargin : 1 + kMargin);
    const double outside = edge.bound * (edge.upper ? 1 + kMargin : 1 - kMargin);
    const nbl::Result<nbl::PreparedShot> answered =
        nbl::PrepareShot(ShotWith(edge.nose, edge.input, inside));
    EXPECT_TRUE(answered.ok()) << inside << ": " << answered.error().message;
    const nbl::Result<nbl::PreparedShot> refused =
        nbl::PrepareShot(ShotWith(edge.nose, edge.input, outside));
    ASSERT_FALSE(refused.ok()) << outside;
    EXPECT_EQ(refused.error().kind, nbl::ErrorKind::kBeyondComputableRange);
    EXPECT_EQ(refused.error().input, edge.input) << refused.error().message;
    EXPECT_NE(refused.error().message.find(edge.upper ? "is too large" : "is too small"),
              std::string::npos)
        << refused.error().message;
    // Just inside, every figure of the thickest and thinnest plate is a
    // finite number.
    if (!answered.ok()) continue;
    for (const double plateCal : {0.001, 6.0}) {
      const nbl::PlateLimits limits = answered->Evaluate(plateCal).value();
      EXPECT_TRUE(std::isfinite(limits.nblActualFps) && std::isfinite(limits.nblStsFps) &&
                  std::isfinite(limits.thicknessIn))
          << plateCal;
    }
  }
}

// The range in the message is the computed edge: its upper figure is the
// one just found by hand, to single precision's digits.
TEST(CoreComputableRange, MessageGivesTheRealLimit) {
  const nbl::Result<nbl::PlateLimits> limits =
      nbl::EvaluatePlate(ShotWith(nbl::Nose::kTaperedFlat, nbl::Input::kDiameter, 1e300), 0.5);
  ASSERT_FALSE(limits.ok());
  const std::string& message = limits.error().message;
  EXPECT_EQ(message.rfind("diameter 1e+300 is too large: its figures overflow (accepted: inches,"
                          " at least 8.33333",
                          0),
            0u)
      << message;
  ASSERT_EQ(std::string(kEdges[2].name), "tapered_diameter_high");
  const double bound = kEdges[2].bound;
  const std::size_t at = message.find("at most ");
  ASSERT_NE(at, std::string::npos) << message;
  EXPECT_NEAR(std::stod(message.substr(at + 8)) / bound, 1, 1e-5) << message;
}

// The error carries its parts for front ends that word it in other units:
// the value, the problem, the accepted text and the edges of the range,
// which hold from both sides.
TEST(CoreComputableRange, ErrorPartsFormTheMessageAndTheEdgesHold) {
  struct Row {
    nbl::Nose nose;
    double diameterIn;
  };
  // Beyond single precision, too large for the tapered figures (inside its
  // model's range), and too small.
  const Row rows[] = {{nbl::Nose::kFullFlat, 1e300},   {nbl::Nose::kFullFlat, 1e-20},
                      {nbl::Nose::kTaperedFlat, 1e300}, {nbl::Nose::kTaperedFlat, 1e9},
                      {nbl::Nose::kTaperedFlat, 1e-20}};
  for (const auto& [nose, diameterIn] : rows) {
    const nbl::Result<nbl::PreparedShot> prepared =
        nbl::PrepareShot(ShotWith(nose, nbl::Input::kDiameter, diameterIn));
    ASSERT_FALSE(prepared.ok()) << diameterIn;
    const nbl::InputError& error = prepared.error();
    EXPECT_EQ(error.kind, nbl::ErrorKind::kBeyondComputableRange);
    EXPECT_EQ(error.value, diameterIn);
    EXPECT_EQ(error.message.rfind("diameter ", 0), 0u) << error.message;
    EXPECT_NE(error.message.find(" " + error.problem + " (accepted: " + error.accepted + ")"),
              std::string::npos)
        << error.message;
    ASSERT_TRUE(error.lowest && error.highest) << error.message;
    const float lowest = static_cast<float>(*error.lowest);
    const float highest = static_cast<float>(*error.highest);
    for (const float inside : {lowest, highest}) {
      EXPECT_TRUE(nbl::PrepareShot(ShotWith(nose, nbl::Input::kDiameter, inside)).ok())
          << inside;
    }
    for (const float outside : {std::nextafter(lowest, 0.0f),
                                std::nextafter(highest, std::numeric_limits<float>::max())}) {
      EXPECT_FALSE(nbl::PrepareShot(ShotWith(nose, nbl::Input::kDiameter, outside)).ok())
          << outside;
    }
  }
}

// The inputs after the one named keep their defaults while it is judged,
// so the first input that breaks the figures is named, not a later one.
TEST(CoreComputableRange, TheFirstInputToBreakTheFiguresIsNamed) {
  nbl::ShotAndPlate shot;
  shot.diameterIn = 1e30;     // alone, overflows the limit
  shot.plateQuality = 1e-30;  // would bring it back in range, judged later
  const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(shot);
  ASSERT_FALSE(prepared.ok());
  EXPECT_EQ(prepared.error().input, nbl::Input::kDiameter) << prepared.error().message;
}

// A plate that rounds to 0 inches has a limit but no volume for its
// energy density: its report is refused, naming the plate, while its
// limits are answered and the next thicker plates' reports too.
TEST(CoreComputableRange, AReportOfAPlateRoundedToZeroInchesIsRefused) {
  nbl::ShotAndPlate shot;
  shot.diameterIn = 0.3;
  shot.weightLb = 0.02;
  const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
  EXPECT_EQ(prepared.Evaluate(0.001).value().thicknessIn, 0);
  const nbl::Result<nbl::PlateReport> thin = prepared.Report(0.001, 1000);
  ASSERT_FALSE(thin.ok());
  EXPECT_EQ(thin.error().input, nbl::Input::kPlateThickness);
  EXPECT_EQ(thin.error().kind, nbl::ErrorKind::kBeyondComputableRange);
  EXPECT_NE(thin.error().message.find("reports from 0.002 to 6"), std::string::npos)
      << thin.error().message;
  EXPECT_TRUE(prepared.Report(0.002, 1000).ok());
  const nbl::Result<nbl::Table> table = nbl::ComputeTable(shot, {0, 0.01, 0.001}, 1000);
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error().input, nbl::Input::kRangeFrom) << table.error().message;
  EXPECT_TRUE(nbl::ComputeTable(shot, {0, 0.01, 0.001}).ok());
}

}  // namespace
