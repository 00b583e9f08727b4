// A prepared shot answers as the one-call questions do, plate by plate:
// the same limits as EvaluatePlate and as the rows of a table, the same
// reports as ReportPlate, and the same run values.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

struct ShotCase {
  const char* name;
  nbl::Nose nose;
  double diameterIn, weightLb, quality, shatterCal, obliquityDeg;
};

// Values chosen so that limits, shatter and the report's branches differ.
const ShotCase kShots[] = {
    {"full_default", nbl::Nose::kFullFlat, 3, 13, 1, 0.8, 0},
    {"full_oblique_steel", nbl::Nose::kFullFlat, 6, 105, 0.9, 1.05, 65},
    {"tapered_default", nbl::Nose::kTaperedFlat, 3, 13, 1, 1.1073, 0},
    {"tapered_oblique", nbl::Nose::kTaperedFlat, 4.7, 70, 1.2, 1.3, 37.5},
};

void ExpectSameLimits(const nbl::PlateLimits& actual, const nbl::PlateLimits& expected) {
  EXPECT_EQ(actual.thicknessCal, expected.thicknessCal);
  EXPECT_EQ(actual.thicknessIn, expected.thicknessIn);
  EXPECT_EQ(actual.nblActualFps, expected.nblActualFps);
  EXPECT_EQ(actual.nblStsFps, expected.nblStsFps);
  EXPECT_EQ(actual.shattered, expected.shattered);
  EXPECT_EQ(actual.stsShattered, expected.stsShattered);
}

TEST(PreparedShot, AnswersAsTheOneCallQuestionsAndTheTable) {
  for (const ShotCase& c : kShots) {
    SCOPED_TRACE(c.name);
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.diameterIn = c.diameterIn;
    shot.weightLb = c.weightLb;
    shot.plateQuality = c.quality;
    shot.shatterNormalCal = c.shatterCal;
    shot.obliquityDeg = c.obliquityDeg;
    const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
    EXPECT_EQ(prepared.Run().weightPerDiameterCubed,
              nbl::ComputeRunValues(shot).value().weightPerDiameterCubed);
    // A table from 0.001 caliber: its first row is a fresh run, as a
    // single plate is; later rows can differ only where a thinner plate
    // already shattered the projectile under the STS rule.
    const nbl::Table table = nbl::ComputeTable(shot, {0.001, 2, 0.037}).value();
    for (const nbl::TableRow& row : table.rows) {
      const double plateCal = row.limits.thicknessCal;
      const nbl::PlateLimits limits = prepared.Evaluate(plateCal).value();
      ExpectSameLimits(limits, nbl::EvaluatePlate(shot, plateCal).value());
      EXPECT_EQ(limits.nblActualFps, row.limits.nblActualFps) << plateCal;
      for (const double velocityFps : {300.0, 1500.0, 3500.0}) {
        const nbl::PlateReport report = prepared.Report(plateCal, velocityFps).value();
        const nbl::PlateReport expected = nbl::ReportPlate(shot, plateCal, velocityFps).value();
        ExpectSameLimits(report.limits, expected.limits);
        EXPECT_EQ(report.hole, expected.hole);
        EXPECT_EQ(report.energyDensityFtlbPerIn3, expected.energyDensityFtlbPerIn3);
        EXPECT_EQ(report.plugWeightLb, expected.plugWeightLb);
        EXPECT_EQ(report.projectileVelocityFps, expected.projectileVelocityFps);
      }
    }
  }
}

TEST(PreparedShot, EvaluatesManyPlatesAsOneAtATime) {
  // Thick plates, which shatter the projectile, before thin ones, which
  // do not, and values the entry rounds: nothing of one plate may reach
  // the next.
  const double platesCal[] = {2.5, 0.0015, 1.2344, 0.001, 6, 0.8, 0.0305, 3.9996};
  constexpr std::size_t kCount = std::size(platesCal);
  for (const ShotCase& c : kShots) {
    SCOPED_TRACE(c.name);
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.diameterIn = c.diameterIn;
    shot.weightLb = c.weightLb;
    shot.shatterNormalCal = c.shatterCal;
    shot.obliquityDeg = c.obliquityDeg;
    const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
    nbl::PlateLimits limits[kCount];
    ASSERT_EQ(prepared.EvaluateMany(platesCal, kCount, limits), kCount);
    for (std::size_t index = 0; index < kCount; ++index) {
      const nbl::PlateLimits expected = prepared.Evaluate(platesCal[index]).value();
      ExpectSameLimits(limits[index], expected);
      EXPECT_EQ(limits[index].aboveCeilingActual, expected.aboveCeilingActual) << index;
      EXPECT_EQ(limits[index].aboveCeilingSts, expected.aboveCeilingSts) << index;
    }
  }
}

TEST(PreparedShot, EvaluatesTheWholeGridAsOneAtATimeAtEveryKindOfObliquity) {
  // EvaluateMany forms the values of the shot alone once; Evaluate forms
  // them for each plate. Every plate of the grid (the thin-plate curve,
  // the fan, the corrected band and the straight line) at obliquities
  // across the correction's columns, at the 60-degree caps and in the
  // steep range above them, for shots of other sizes too.
  constexpr int kPlates = 6000;
  std::vector<double> platesCal(kPlates);
  for (int plate = 0; plate < kPlates; ++plate) platesCal[plate] = (plate + 1) / 1000.0;
  std::vector<nbl::PlateLimits> limits(kPlates);
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    for (const double diameterIn : {3.0, 0.7874, 14.0}) {
      for (const double obliquityDeg : {0.0, 7.5, 15.0, 44.9, 59.99, 60.0, 71.3, 80.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(nose)) + " D " +
                     std::to_string(diameterIn) + " OB " + std::to_string(obliquityDeg));
        nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
        shot.diameterIn = diameterIn;
        shot.weightLb = 13 * std::pow(diameterIn / 3, 3);
        shot.plateQuality = 0.85;
        shot.obliquityDeg = obliquityDeg;
        const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
        ASSERT_EQ(prepared.EvaluateMany(platesCal.data(), kPlates, limits.data()),
                  std::size_t{kPlates});
        int differing = 0;
        for (int plate = 0; plate < kPlates; ++plate) {
          const nbl::PlateLimits expected = prepared.Evaluate(platesCal[plate]).value();
          const nbl::PlateLimits& actual = limits[plate];
          differing += actual.thicknessIn != expected.thicknessIn ||
                       actual.nblActualFps != expected.nblActualFps ||
                       actual.nblStsFps != expected.nblStsFps ||
                       actual.shattered != expected.shattered ||
                       actual.stsShattered != expected.stsShattered;
        }
        EXPECT_EQ(differing, 0);
      }
    }
  }
}

TEST(PreparedShot, EvaluatesManyAsOneAtATimeForRandomShotsAndPlates) {
  // Shots drawn over wide ranges of every input, both noses, each with
  // the whole grid and plates off it (rounded to 0.001 on entry, ends
  // included); every field of every plate the same as Evaluate gives it.
  std::mt19937_64 random(20261231);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  constexpr int kGrid = 6000;
  std::vector<double> platesCal;
  for (int plate = 1; plate <= kGrid; ++plate) platesCal.push_back(plate / 1000.0);
  for (int plate = 0; plate < 2000; ++plate) platesCal.push_back(uniform(0.0005, 6.0004));
  std::vector<nbl::PlateLimits> limits(platesCal.size());
  int shots = 0;
  for (int draw = 0; draw < 120; ++draw) {
    nbl::ShotAndPlate shot =
        nbl::DefaultShotAndPlate(draw % 2 == 0 ? nbl::Nose::kFullFlat : nbl::Nose::kTaperedFlat);
    shot.diameterIn = std::exp(uniform(std::log(0.2), std::log(30.0)));
    shot.weightLb = shot.diameterIn * shot.diameterIn * shot.diameterIn *
                    std::exp(uniform(std::log(0.05), std::log(3.0)));
    shot.plateQuality = uniform(0.3, 2.0);
    shot.plateDensityLbPerIn3 = uniform(0.05, 0.6);
    shot.shatterNormalCal = uniform(0.1, 3.0);
    shot.obliquityDeg = draw % 7 == 0 ? std::round(uniform(0, 80)) : uniform(0, 80);
    const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(shot);
    if (!prepared.ok()) continue;
    ++shots;
    SCOPED_TRACE("draw " + std::to_string(draw));
    ASSERT_EQ(prepared->EvaluateMany(platesCal.data(), platesCal.size(), limits.data()),
              platesCal.size());
    for (std::size_t plate = 0; plate < platesCal.size(); ++plate) {
      const nbl::PlateLimits expected = prepared->Evaluate(platesCal[plate]).value();
      const nbl::PlateLimits& actual = limits[plate];
      const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
      };
      ASSERT_TRUE(same(actual.thicknessCal, expected.thicknessCal) &&
                  same(actual.thicknessIn, expected.thicknessIn) &&
                  same(actual.nblActualFps, expected.nblActualFps) &&
                  same(actual.nblStsFps, expected.nblStsFps) &&
                  actual.shattered == expected.shattered &&
                  actual.stsShattered == expected.stsShattered &&
                  actual.aboveCeilingActual == expected.aboveCeilingActual &&
                  actual.aboveCeilingSts == expected.aboveCeilingSts)
          << "plate " << platesCal[plate];
    }
  }
  EXPECT_GE(shots, 100);
}

TEST(PreparedShot, EvaluateManyStopsAtTheFirstRefusedPlate) {
  const nbl::PreparedShot prepared = nbl::PrepareShot(nbl::ShotAndPlate{}).value();
  const struct {
    const char* name;
    double refusedCal;
  } kRefused[] = {{"too thick", 6.001}, {"rounds to 0", 0.0004}, {"NaN", std::nan("")}};
  for (const auto& row : kRefused) {
    SCOPED_TRACE(row.name);
    const double platesCal[] = {0.5, 1, row.refusedCal, 0.55};
    nbl::PlateLimits limits[4];
    limits[2].nblActualFps = -1;
    limits[3].nblActualFps = -1;
    EXPECT_EQ(prepared.EvaluateMany(platesCal, 4, limits), 2u);
    EXPECT_EQ(limits[1].nblActualFps, prepared.Evaluate(1).value().nblActualFps);
    EXPECT_EQ(limits[2].nblActualFps, -1);
    EXPECT_EQ(limits[3].nblActualFps, -1);
  }
  EXPECT_EQ(prepared.EvaluateMany(nullptr, 0, nullptr), 0u);
}

TEST(PreparedShot, ChecksThePlateAndTheVelocityOfEachCall) {
  const nbl::PreparedShot prepared = nbl::PrepareShot(nbl::ShotAndPlate{}).value();
  EXPECT_EQ(prepared.Evaluate(6.001).error().input, nbl::Input::kPlateThickness);
  EXPECT_EQ(prepared.Report(0.5, 1000.5).error().kind, nbl::ErrorKind::kNotWholeNumber);
  EXPECT_EQ(prepared.Report(7, 1000.5).error().input, nbl::Input::kPlateThickness);
  // A copy shares the checked shot.
  const nbl::PreparedShot copy = prepared;
  EXPECT_EQ(copy.Evaluate(0.55).value().nblActualFps, 718);
}

// A plate in inches is taken as the single-plate entry takes it: rounded
// to 0.001 inch, then 0.001 to 6 calibers of the diameter. A refusal names
// the plate in inches with the thinnest and thickest plate accepted.
TEST(PreparedShotInches, AcceptsTheEntrysPlatesAndNamesItsLimits) {
  struct Row {
    double diameterIn;
    double thicknessIn;
    bool accepted;
    float keptIn;  // the inches kept when accepted
  };
  const Row rows[] = {
      {16, 0.0156, true, 0.016f},  {16, 0.0154, false, 0},    {16, 96.0004, true, 96},
      {16, 96.001, false, 0},      {3, 0.003, true, 0.003f}, {3, 0.0024, false, 0},
      {3, 18, true, 18},           {3, 18.0006, false, 0},   {0.5, 0.001, true, 0.001f},
      {0.5, 3.0004, true, 3},      {0.5, 0.0004, false, 0},  {16, -1, false, 0},
  };
  for (const Row& row : rows) {
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kTaperedFlat);
    shot.diameterIn = row.diameterIn;
    shot.weightLb = 13.0 / 27.0 * row.diameterIn * row.diameterIn * row.diameterIn;
    const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
    const nbl::Result<nbl::PlateLimits> limits = prepared.EvaluateInches(row.thicknessIn);
    const nbl::Result<nbl::PlateReport> report = prepared.ReportInches(row.thicknessIn, 1000);
    const std::string what = std::to_string(row.thicknessIn) + " in on " +
                             std::to_string(row.diameterIn);
    ASSERT_EQ(limits.ok(), row.accepted) << what << ": " << limits.error().message;
    ASSERT_EQ(report.ok(), row.accepted) << what;
    if (row.accepted) {
      EXPECT_EQ(limits->thicknessIn, row.keptIn) << what;
      EXPECT_EQ(report->limits.thicknessIn, row.keptIn) << what;
      continue;
    }
    const nbl::InputError& error = limits.error();
    EXPECT_EQ(error.input, nbl::Input::kPlateThicknessIn) << what;
    EXPECT_EQ(error.kind, nbl::ErrorKind::kOutOfRange) << what;
    ASSERT_TRUE(error.lowest && error.highest) << error.message;
    EXPECT_EQ(*error.lowest, static_cast<float>(0.001 * row.diameterIn < 0.001
                                                    ? 0.001
                                                    : 0.001 * row.diameterIn))
        << what;
    EXPECT_EQ(*error.highest, static_cast<float>(6 * row.diameterIn)) << what;
    EXPECT_EQ(report.error().message, error.message);
  }
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 16;
  shot.weightLb = 2700;
  EXPECT_EQ(nbl::EvaluatePlateInches(shot, 96.001).error().message,
            "plate thickness 96.001 is out of range (accepted: inches, at least 0.016 and at "
            "most 96 after rounding to 0.001)");
  EXPECT_EQ(nbl::ReportPlateInches(shot, std::nan(""), 1000).error().kind,
            nbl::ErrorKind::kNotANumber);
  // The plate comes before the velocity, as in Report.
  EXPECT_EQ(nbl::ReportPlateInches(shot, 100, 0).error().input, nbl::Input::kPlateThicknessIn);
  EXPECT_EQ(nbl::ReportPlateInches(shot, 13, 0).error().input, nbl::Input::kVelocity);
  // Alone, a plate in inches needs only to round to a positive thousandth.
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kPlateThicknessIn, 0.0006).value(), 0.001f);
  EXPECT_EQ(nbl::AcceptInput(nbl::Input::kPlateThicknessIn, 0.0004).error().kind,
            nbl::ErrorKind::kOutOfRange);
}

}  // namespace

// CheckShot refuses exactly what PrepareShot refuses: the same input,
// kind, message and computed range, for a bad value at every step of the
// checking and for shots whose figures leave single precision only
// together; and it accepts what PrepareShot accepts.
TEST(CheckShot, RefusesAsPrepareShotDoes) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const auto shot = [](nbl::Nose nose, double diameterIn, double weightLb, double quality,
                       double densityLbPerIn3, std::optional<double> shatterCal,
                       double obliquityDeg) {
    return nbl::ShotAndPlate{.nose = nose,
                             .diameterIn = diameterIn,
                             .weightLb = weightLb,
                             .plateQuality = quality,
                             .plateDensityLbPerIn3 = densityLbPerIn3,
                             .shatterNormalCal = shatterCal,
                             .obliquityDeg = obliquityDeg};
  };
  constexpr nbl::Nose kFull = nbl::Nose::kFullFlat;
  constexpr nbl::Nose kTapered = nbl::Nose::kTaperedFlat;
  const struct {
    const char* name;
    nbl::ShotAndPlate shot;
    nbl::ErrorKind kind;  // kNone: accepted
  } cases[] = {
      {"full default", shot(kFull, 3, 13, 1, 0.2833, {}, 0), nbl::ErrorKind::kNone},
      {"tapered oblique", shot(kTapered, 4.7, 70, 1.2, 0.3, 1.3, 37.5), nbl::ErrorKind::kNone},
      {"unknown nose", shot(static_cast<nbl::Nose>(7), 3, 13, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kOutOfRange},
      {"diameter not a number", shot(kFull, kNaN, 13, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kNotANumber},
      {"diameter 0", shot(kFull, 0, 13, 1, 0.2833, {}, 0), nbl::ErrorKind::kOutOfRange},
      {"diameter beyond the model", shot(kFull, 152, 13, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kBeyondModelRange},
      {"diameter beyond single precision", shot(kTapered, 1e39, 13, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kBeyondComputableRange},
      {"weight negative, after a good diameter", shot(kFull, 6, -1, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kOutOfRange},
      {"weight vanishing", shot(kFull, 3, 1e-44, 1, 0.2833, {}, 0),
       nbl::ErrorKind::kBeyondComputableRange},
      {"quality 0", shot(kTapered, 3, 13, 0, 0.2833, {}, 0), nbl::ErrorKind::kOutOfRange},
      {"density too large", shot(kFull, 3, 13, 1, 1e39, {}, 0),
       nbl::ErrorKind::kBeyondComputableRange},
      {"shatter thickness 0", shot(kFull, 3, 13, 1, 0.2833, 0.0, 0), nbl::ErrorKind::kOutOfRange},
      {"obliquity 81", shot(kFull, 3, 13, 1, 0.2833, {}, 81), nbl::ErrorKind::kOutOfRange},
      {"W/D^3 overflowing: a tiny diameter, a heavy shot",
       shot(kFull, 1e-12, 1e30, 1, 0.2833, {}, 0), nbl::ErrorKind::kBeyondComputableRange},
  };
  for (const auto& c : cases) {
    const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(c.shot);
    const std::optional<nbl::InputError> checked = nbl::CheckShot(c.shot);
    ASSERT_EQ(prepared.error().kind, c.kind) << c.name << ": " << prepared.error().message;
    ASSERT_EQ(checked.has_value(), !prepared.ok()) << c.name;
    if (!checked) continue;
    const nbl::InputError& expected = prepared.error();
    EXPECT_EQ(checked->input, expected.input) << c.name;
    EXPECT_EQ(checked->kind, expected.kind) << c.name;
    EXPECT_EQ(checked->message, expected.message) << c.name;
    EXPECT_EQ(checked->problem, expected.problem) << c.name;
    EXPECT_EQ(checked->accepted, expected.accepted) << c.name;
    EXPECT_EQ(checked->lowest, expected.lowest) << c.name;
    EXPECT_EQ(checked->highest, expected.highest) << c.name;
  }
}
