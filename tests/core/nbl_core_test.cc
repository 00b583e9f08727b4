// The core's own promises: every input checked by its entry's rule, with
// an error that names it, its kind and its range and nothing computed from
// it; a Result that throws rather than read a value that is not there;
// defaults that follow the nose; the computable range worked out from the
// model's formulas, refused beyond it at both edges; the inverse equal to
// a plate-by-plate scan of the grid; and no figure that is not finite in
// any answer, however extreme the inputs.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// -------------------------------------------------------------- bad inputs

using Kind = nbl::ErrorKind;

struct BadInput {
  nbl::Input input;
  double value;
  nbl::ErrorKind kind;
};

// Each input with values its entry refuses: zero, negative, above its
// limit, NaN, both infinities, and beyond single precision.
const BadInput kBadInputs[] = {
    {nbl::Input::kDiameter, 0, Kind::kOutOfRange},
    {nbl::Input::kDiameter, -3, Kind::kOutOfRange},
    {nbl::Input::kDiameter, kNaN, Kind::kNotANumber},
    {nbl::Input::kDiameter, kInfinity, Kind::kOutOfRange},
    {nbl::Input::kDiameter, -kInfinity, Kind::kOutOfRange},
    {nbl::Input::kDiameter, 1e39, Kind::kBeyondComputableRange},
    {nbl::Input::kDiameter, 1e300, Kind::kBeyondComputableRange},
    {nbl::Input::kDiameter, 3.5e38, Kind::kBeyondComputableRange},
    {nbl::Input::kDiameter, 1e-50, Kind::kBeyondComputableRange},
    {nbl::Input::kWeight, 0, Kind::kOutOfRange},
    {nbl::Input::kWeight, -1, Kind::kOutOfRange},
    {nbl::Input::kWeight, kNaN, Kind::kNotANumber},
    {nbl::Input::kWeight, kInfinity, Kind::kOutOfRange},
    {nbl::Input::kPlateQuality, 0, Kind::kOutOfRange},
    {nbl::Input::kPlateQuality, -0.5, Kind::kOutOfRange},
    {nbl::Input::kPlateQuality, kNaN, Kind::kNotANumber},
    {nbl::Input::kPlateQuality, kInfinity, Kind::kOutOfRange},
    {nbl::Input::kPlateDensity, 0, Kind::kOutOfRange},
    {nbl::Input::kPlateDensity, -0.2833, Kind::kOutOfRange},
    {nbl::Input::kPlateDensity, kNaN, Kind::kNotANumber},
    {nbl::Input::kPlateDensity, -kInfinity, Kind::kOutOfRange},
    {nbl::Input::kShatterNormal, 0, Kind::kOutOfRange},
    {nbl::Input::kShatterNormal, -0.8, Kind::kOutOfRange},
    {nbl::Input::kShatterNormal, kNaN, Kind::kNotANumber},
    {nbl::Input::kShatterNormal, kInfinity, Kind::kOutOfRange},
    {nbl::Input::kObliquity, -0.001, Kind::kOutOfRange},
    {nbl::Input::kObliquity, 80.001, Kind::kOutOfRange},
    {nbl::Input::kObliquity, kNaN, Kind::kNotANumber},
    {nbl::Input::kObliquity, kInfinity, Kind::kOutOfRange},
    {nbl::Input::kVelocity, 0, Kind::kOutOfRange},
    {nbl::Input::kVelocity, -1000, Kind::kOutOfRange},
    {nbl::Input::kVelocity, 3501, Kind::kOutOfRange},
    {nbl::Input::kVelocity, 1000.5, Kind::kNotWholeNumber},
    {nbl::Input::kVelocity, 1500.5, Kind::kNotWholeNumber},
    {nbl::Input::kVelocity, kNaN, Kind::kNotANumber},
    {nbl::Input::kVelocity, kInfinity, Kind::kOutOfRange},
};

// The shot with one input replaced by `value`; the others stay valid.
nbl::ShotAndPlate ShotWith(nbl::Input input, double value) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kTaperedFlat);
  switch (input) {
    case nbl::Input::kDiameter: shot.diameterIn = value; break;
    case nbl::Input::kWeight: shot.weightLb = value; break;
    case nbl::Input::kPlateQuality: shot.plateQuality = value; break;
    case nbl::Input::kPlateDensity: shot.plateDensityLbPerIn3 = value; break;
    case nbl::Input::kShatterNormal: shot.shatterNormalCal = value; break;
    case nbl::Input::kObliquity: shot.obliquityDeg = value; break;
    default: break;
  }
  return shot;
}

// The error names the input first and says what it accepts: its entry's
// range, or for a value beyond the computable range the range computed
// for the shot, in the input's unit.
template <typename T>
void ExpectNamedError(const nbl::Result<T>& result, nbl::Input input, const std::string& what,
                      std::optional<nbl::ErrorKind> kind = {}) {
  ASSERT_FALSE(result.ok()) << what;
  EXPECT_EQ(result.error().input, input) << what << ": " << result.error().message;
  if (kind) {
    EXPECT_EQ(result.error().kind, *kind) << what << ": " << result.error().message;
  }
  const std::string& message = result.error().message;
  EXPECT_EQ(message.rfind(std::string(nbl::InputName(input)) + " ", 0), 0u) << message;
  const std::string accepted(nbl::AcceptedRange(input));
  if (result.error().kind == nbl::ErrorKind::kBeyondComputableRange) {
    const std::string unit = accepted.substr(0, accepted.find(','));
    EXPECT_NE(message.find("(accepted: "), std::string::npos) << message;
    if (accepted.find(',') != std::string::npos) {
      EXPECT_NE(message.find("(accepted: " + unit + ", "), std::string::npos) << message;
    }
  } else {
    EXPECT_NE(message.find("(accepted: " + accepted + ")"), std::string::npos) << message;
  }
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST(CoreInputs, EveryBadValueGetsItsNamedErrorFromEveryQuestion) {
  for (const BadInput& bad : kBadInputs) {
    const std::string what =
        std::string(nbl::InputName(bad.input)) + " = " + std::to_string(bad.value);
    ExpectNamedError(nbl::AcceptInput(bad.input, bad.value), bad.input, what, bad.kind);
    if (bad.input == nbl::Input::kVelocity) {
      const nbl::ShotAndPlate shot;
      ExpectNamedError(nbl::ReportPlate(shot, 0.5, bad.value), bad.input, what, bad.kind);
      ExpectNamedError(nbl::ComputeTable(shot, {0, 1, 0.1}, bad.value), bad.input, what,
                       bad.kind);
      ExpectNamedError(nbl::FindPerforatedPlates(shot, bad.value), bad.input, what, bad.kind);
      continue;
    }
    const nbl::ShotAndPlate shot = ShotWith(bad.input, bad.value);
    ExpectNamedError(nbl::EvaluatePlate(shot, 0.5), bad.input, what, bad.kind);
    ExpectNamedError(nbl::ComputeTable(shot, {0, 1, 0.1}), bad.input, what, bad.kind);
    ExpectNamedError(nbl::ReportPlate(shot, 0.5, 1000), bad.input, what, bad.kind);
    ExpectNamedError(nbl::FindPerforatedPlates(shot, 1000), bad.input, what, bad.kind);
    ExpectNamedError(nbl::ComputeRunValues(shot), bad.input, what, bad.kind);
    ExpectNamedError(nbl::PrepareShot(shot), bad.input, what, bad.kind);
  }
}

struct BadPlates {
  const char* name;
  nbl::ThicknessRange range;
  nbl::Input input;
};

// FROM, TO and STEP each checked as their entries are, against the ones
// before them.
const BadPlates kBadRanges[] = {
    {"from_negative", {-0.001, 1, 0.1}, nbl::Input::kRangeFrom},
    {"from_above_2", {2.001, 3, 0.1}, nbl::Input::kRangeFrom},
    {"from_nan", {kNaN, 1, 0.1}, nbl::Input::kRangeFrom},
    {"to_equal_from", {0.5, 0.5, 0.001}, nbl::Input::kRangeTo},
    {"to_below_from_after_rounding", {0.5, 0.5004, 0.001}, nbl::Input::kRangeTo},
    {"to_above_6", {0, 6.001, 0.1}, nbl::Input::kRangeTo},
    {"to_infinite", {0, kInfinity, 0.1}, nbl::Input::kRangeTo},
    {"step_zero", {0, 1, 0}, nbl::Input::kRangeStep},
    {"step_beyond_range", {0, 1, 1.001}, nbl::Input::kRangeStep},
    {"step_negative", {0, 1, -0.1}, nbl::Input::kRangeStep},
    {"step_nan", {0, 1, kNaN}, nbl::Input::kRangeStep},
};

TEST(CoreInputs, BadThicknessRangesAreNamedByTheirPart) {
  for (const BadPlates& bad : kBadRanges) {
    ExpectNamedError(nbl::ComputeTable(nbl::ShotAndPlate{}, bad.range), bad.input, bad.name);
  }
}

TEST(CoreInputs, BadPlatesAreRefusedByEveryPlateQuestion) {
  for (const double plateCal : {0.0, 0.0004, -1.0, 6.0006, kNaN, kInfinity}) {
    const std::string what = "plate " + std::to_string(plateCal);
    ExpectNamedError(nbl::EvaluatePlate(nbl::ShotAndPlate{}, plateCal),
                     nbl::Input::kPlateThickness, what);
    ExpectNamedError(nbl::ReportPlate(nbl::ShotAndPlate{}, plateCal, 1000),
                     nbl::Input::kPlateThickness, what);
  }
}

TEST(CoreInputs, AcceptedValuesAreKeptAsTheEntriesKeepThem) {
  // Thicknesses are rounded to 0.001 caliber; the edges of each range pass.
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kPlateThickness, 0.0005).value(), 0.001f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kPlateThickness, 6.0004).value(), 6.0f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kRangeFrom, 0.12345).value(), 0.123f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kRangeTo, 0.0014, {0, 1, 0.001}).value(), 0.001f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kRangeStep, 1, {0, 1, 0.001}).value(), 1.0f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kVelocity, 3500).value(), 3500.0f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kObliquity, 80).value(), 80.0f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kDiameter, 0.3).value(), 0.3f);
  // A table of one plate through the rounding: TO 0.1004 is TO 0.1.
  const nbl::Result<nbl::Table> table = nbl::ComputeTable(nbl::ShotAndPlate{}, {0.1, 0.1014, 0.001});
  ASSERT_TRUE(table.ok()) << table.error().message;
  ASSERT_EQ(table.value().rows.size(), 2u);
  EXPECT_EQ(table.value().rows[1].limits.thicknessCal, 0.101f);
}

// Accepts answers as AcceptInput does, by its own quick rule for the
// inputs that need no other value: every input, at values on and about
// each edge of their ranges, and values no entry takes.
TEST(CoreInputs, AcceptsAnswersAsAcceptInputDoes) {
  const double kValues[] = {
      -1, -0.0, 0, 1e-46, 1e-40, 1.1754942e-38, 1e-30, 0.0004, 0.0005, 0.0009999, 0.001,
      0.5, 0.7874, 1, 2, 2.0004, 3, 6, 6.0004, 6.0006, 27.68, 28, 79.99999, 80, 80.000001,
      152, 1000.5, 3500, 3500.4, 3501, 1e30, 3.5e38, 1e300,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  const nbl::ThicknessRange kRange{0.1, 1, 0.01};
  for (int number = -1; number <= static_cast<int>(nbl::Input::kPlateThicknessIn) + 1; ++number) {
    const auto input = static_cast<nbl::Input>(number);
    for (const double value : kValues) {
      EXPECT_EQ(nbl::Accepts(input, value, kRange), nbl::AcceptInput(input, value, kRange).ok())
          << "input " << number << ", value " << value;
    }
  }
}

TEST(CoreInputs, AnUnknownNoseIsAnError) {
  nbl::ShotAndPlate shot;
  shot.nose = static_cast<nbl::Nose>(7);
  ExpectNamedError(nbl::EvaluatePlate(shot, 0.5), nbl::Input::kNose, "nose 7");
}

// ----------------------------------------------------------------- inverse

// The answer by the plainest method: every grid plate on its own through
// EvaluatePlate, in order.
nbl::PerforationAnswer ScanGrid(const nbl::ShotAndPlate& shot, float velocityFps) {
  nbl::PerforationAnswer answer;
  answer.velocityFps = velocityFps;
  for (int plate = 1; plate <= 6000; ++plate) {
    const nbl::Result<nbl::PlateLimits> limits = nbl::EvaluatePlate(shot, plate / 1000.0);
    EXPECT_TRUE(limits.ok());
    const nbl::PlateLimits& value = limits.value();
    const nbl::GridPlate grid{value.thicknessCal, value.thicknessIn, value.nblActualFps};
    const bool perforated = velocityFps >= value.nblActualFps && value.nblActualFps <= 3500;
    if (!answer.thinnestStopping) {
      if (perforated) answer.thickestPerforated = grid;
      else answer.thinnestStopping = grid;
    } else if (perforated && !answer.perforatedAgain) {
      answer.perforatedAgain = grid;
    }
  }
  return answer;
}

void ExpectSamePlate(const std::optional<nbl::GridPlate>& actual,
                     const std::optional<nbl::GridPlate>& expected, const char* which) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << which;
  if (!actual) return;
  EXPECT_EQ(actual->thicknessCal, expected->thicknessCal) << which;
  EXPECT_EQ(actual->thicknessIn, expected->thicknessIn) << which;
  EXPECT_EQ(actual->nblActualFps, expected->nblActualFps) << which;
}

struct InverseCase {
  const char* name;
  nbl::Nose nose;
  double quality, diameterIn, obliquityDeg;
  // The velocity; 0: the NBL(Actual) of the plate `atPlateCal`, exactly.
  double velocityFps;
  double atPlateCal = 0;
};

const InverseCase kInverseCases[] = {
    {"full_perforated_to_6_calibers", nbl::Nose::kFullFlat, 0.01, 3, 0, 3500},
    {"tapered_perforated_to_6_calibers", nbl::Nose::kTaperedFlat, 0.01, 3, 30, 3500},
    {"full_stopped_by_the_thinnest", nbl::Nose::kFullFlat, 1, 3, 0, 1},
    {"tapered_stopped_by_the_thinnest", nbl::Nose::kTaperedFlat, 1, 3, 60, 1},
    // Between the limit below the shatter thickness and the doubled one.
    {"full_stop_at_shatter_jump", nbl::Nose::kFullFlat, 1, 3, 0, 1500},
    {"tapered_stop_at_shatter_jump", nbl::Nose::kTaperedFlat, 1, 3, 0, 1800},
    {"full_velocity_equals_nbl", nbl::Nose::kFullFlat, 1, 3, 45, 0, 0.4},
    {"tapered_velocity_equals_nbl", nbl::Nose::kTaperedFlat, 1, 3, 45, 0, 0.35},
    {"full_at_0", nbl::Nose::kFullFlat, 1, 3, 0, 1000},
    {"full_at_45", nbl::Nose::kFullFlat, 1, 3, 45, 1000},
    {"full_at_60", nbl::Nose::kFullFlat, 1, 3, 60, 1000},
    {"full_at_80", nbl::Nose::kFullFlat, 1, 3, 80, 2500},
    {"tapered_at_0", nbl::Nose::kTaperedFlat, 1, 3, 0, 1000},
    {"tapered_at_45", nbl::Nose::kTaperedFlat, 1, 3, 45, 1000},
    {"tapered_at_60", nbl::Nose::kTaperedFlat, 1, 3, 60, 1000},
    {"tapered_at_80", nbl::Nose::kTaperedFlat, 1, 3, 80, 2500},
    // Just inside the model's range, where the size scale factor nears 0.
    {"full_diameter_near_model_edge", nbl::Nose::kFullFlat, 1, 27.68, 30, 500},
};

TEST(CoreInverse, EqualsAScanOfTheGrid) {
  for (const InverseCase& c : kInverseCases) {
    SCOPED_TRACE(c.name);
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.plateQuality = c.quality;
    shot.diameterIn = c.diameterIn;
    shot.obliquityDeg = c.obliquityDeg;
    double velocityFps = c.velocityFps;
    if (velocityFps == 0) velocityFps = nbl::EvaluatePlate(shot, c.atPlateCal).value().nblActualFps;
    const nbl::Result<nbl::PerforationAnswer> answer = nbl::FindPerforatedPlates(shot, velocityFps);
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    const nbl::PerforationAnswer expected = ScanGrid(shot, static_cast<float>(velocityFps));
    EXPECT_EQ(answer.value().velocityFps, expected.velocityFps);
    ExpectSamePlate(answer.value().thickestPerforated, expected.thickestPerforated, "thickest");
    ExpectSamePlate(answer.value().thinnestStopping, expected.thinnestStopping, "thinnest");
    ExpectSamePlate(answer.value().perforatedAgain, expected.perforatedAgain, "again");
  }
}

// The cases above reach each kind of answer, and the scan confirms what
// each case is named for.
TEST(CoreInverse, CasesReachEveryKindOfAnswer) {
  const auto answer = [](nbl::Nose nose, double quality, double obliquityDeg, double velocity) {
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
    shot.plateQuality = quality;
    shot.obliquityDeg = obliquityDeg;
    return nbl::FindPerforatedPlates(shot, velocity).value();
  };
  const nbl::PerforationAnswer all = answer(nbl::Nose::kFullFlat, 0.01, 0, 3500);
  EXPECT_FALSE(all.thinnestStopping);
  ASSERT_TRUE(all.thickestPerforated);
  EXPECT_EQ(all.thickestPerforated->thicknessCal, 6.0f);

  const nbl::PerforationAnswer none = answer(nbl::Nose::kTaperedFlat, 1, 60, 1);
  EXPECT_FALSE(none.thickestPerforated);
  ASSERT_TRUE(none.thinnestStopping);
  EXPECT_EQ(none.thinnestStopping->thicknessCal, 0.001f);

  // 1500 feet/second passes every plate below the shatter thickness (0.8
  // caliber at right angles) and none from it on, where the limit doubles.
  const nbl::PerforationAnswer jump = answer(nbl::Nose::kFullFlat, 1, 0, 1500);
  ASSERT_TRUE(jump.thickestPerforated && jump.thinnestStopping);
  EXPECT_EQ(jump.thickestPerforated->thicknessCal, 0.799f);
  EXPECT_EQ(jump.thinnestStopping->thicknessCal, 0.8f);
  EXPECT_LE(jump.thickestPerforated->nblActualFps, 1500);
  EXPECT_GT(jump.thinnestStopping->nblActualFps, 1500);

  // A velocity exactly equal to a plate's limit perforates that plate.
  nbl::ShotAndPlate oblique;
  oblique.obliquityDeg = 45;
  const float limit = nbl::EvaluatePlate(oblique, 0.4).value().nblActualFps;
  const nbl::PerforationAnswer exact = nbl::FindPerforatedPlates(oblique, limit).value();
  ASSERT_TRUE(exact.thickestPerforated);
  EXPECT_GE(exact.thickestPerforated->thicknessCal, 0.4f);
  EXPECT_LE(exact.thickestPerforated->nblActualFps, limit);
}

// ---------------------------------------------------------- extreme inputs

bool Finite(const std::optional<float>& value) { return !value || std::isfinite(*value); }

// Absurd inputs either give figures that are all finite, with limits that
// are never negative, or are refused as beyond the computable range or
// the model's; nothing in between passes for a result.
TEST(CoreExtremes, EveryAnswerIsFiniteOrRefused) {
  const double magnitudes[] = {1e-30, 1e-10, 1e-3, 1, 1e3, 1e10, 1e30, 3e38};
  int refused = 0;
  int answered = 0;
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    for (const double diameterIn : magnitudes) {
      for (const double weightLb : magnitudes) {
        for (const double quality : {1e-30, 1.0, 1e30}) {
          nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
          shot.diameterIn = diameterIn;
          shot.weightLb = weightLb;
          shot.plateQuality = quality;
          shot.obliquityDeg = 30;
          const std::string what = "D " + std::to_string(diameterIn) + " W " +
                                   std::to_string(weightLb) + " QA " + std::to_string(quality);
          const nbl::Result<nbl::Table> table = nbl::ComputeTable(shot, {0, 6, 0.5}, 3500);
          if (!table.ok()) {
            EXPECT_TRUE(table.error().kind == nbl::ErrorKind::kBeyondComputableRange ||
                        table.error().kind == nbl::ErrorKind::kBeyondModelRange)
                << what << ": " << table.error().message;
            ++refused;
            continue;
          }
          ++answered;
          const nbl::RunValues& run = table->run;
          EXPECT_TRUE(std::isfinite(run.shatterThicknessIn) &&
                      std::isfinite(run.weightPerDiameterCubed) && run.weightPerDiameterCubed > 0)
              << what;
          for (const nbl::TableRow& row : table->rows) {
            const nbl::PlateLimits& limits = row.limits;
            EXPECT_TRUE(std::isfinite(limits.thicknessIn) && std::isfinite(limits.nblActualFps) &&
                        std::isfinite(limits.nblStsFps))
                << what;
            EXPECT_TRUE(limits.nblActualFps >= 0 && limits.nblStsFps >= 0)
                << what << " at " << limits.thicknessCal;
            if (!row.report) continue;
            const nbl::PlateReport& report = *row.report;
            EXPECT_TRUE(Finite(report.energyDensityFtlbPerIn3) &&
                        Finite(report.energyDensityCos2FtlbPerIn3) && Finite(report.exitAngleDeg) &&
                        Finite(report.plugWeightLb) && Finite(report.plugVelocityFps) &&
                        Finite(report.projectileVelocityFps))
                << what << " at " << limits.thicknessCal;
          }
        }
      }
    }
  }
  // Both ways are taken, so the grid reaches past the edges.
  EXPECT_GT(refused, 0);
  EXPECT_GT(answered, 0);
}

}  // namespace
