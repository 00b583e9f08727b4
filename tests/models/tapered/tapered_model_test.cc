#include "models/tapered/tapered_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

#include "tests/models/impact_case_builder.h"

using namespace nbl::detail;

namespace {

ImpactCase TessaryCase(const EnteredValues& entered) {
  return DeriveImpactCase(entered, kTessaryShatterRule);
}

struct Evaluation {
  TaperedRunValues run;
  float squaredLimitPerCaliber = 0;
  LimitResult result;
};

Evaluation Evaluate(const ImpactCase& impact, LimitResult before = {}) {
  const EncsTables tables = BuildEncsTables();
  Evaluation evaluation;
  evaluation.run = PrepareTaperedRun(impact);
  evaluation.squaredLimitPerCaliber =
      LookupSquaredLimit(tables, evaluation.run, impact.plateThicknessCal);
  evaluation.result = before;
  EvaluateTaperedPlate(tables, evaluation.run, impact, evaluation.result);
  return evaluation;
}

// Half a unit in the eighth significant digit, the precision to which the
// expected E values below are written, widened by a hair because a float can
// lie exactly half-way (1338781.75 is written as 1338781.8).
double HalfUnitInEighthDigit(double value) {
  return 0.500001 * std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 7);
}

// A plate with its squared limit per caliber E, limits and shatter flags.
struct PlateCase {
  const char* name;
  EnteredValues entered;
  double squaredLimitPerCaliber;
  float nblActual;
  float nblStsDefault;
  float shattered;
  float stsDefaultShattered;
};

// Program defaults D 3, W 13, QA 1, right-angles shatter 1.1073 caliber
// unless stated (0.9689 caliber at 30 degrees, to 0.0001).
//
// The expected values were worked apart from this code, from the ENCS
// tables and the model's steps, in double precision with every value the
// model stores rounded to single precision: the velocity coefficient
// k = 1148.472 / (13/27)^0.6895 = 1900.9985 (for D 6, W 105:
// 1148.472 / (105/216)^0.6895 x 0.9860396 = 1862.1327); the grid values
// (ENCS k)^2 t of the rows around T/D (below 0.025 caliber, 1.5 times the
// value at 0.025 for T/D 0; from 0.65 on, the 0.65 row at T/D itself);
// interpolated along thickness, then along obliquity. E is written to 8
// significant digits. A grid point reads directly: Ob0Td0.2 is
// (1.361 x 1900.9985)^2 x 0.2 = 1338781.8. The limits follow as
// (T/D E)^0.5 QA / COS(OB), doubled when shattered and rounded to whole
// feet/second: (0.2 x 1338781.8)^0.5 = 517.45, so 517.
const PlateCase kPlateCases[] = {
    {"Ob0Td0.2", {.obliquityDeg = 0, .plateThicknessCal = 0.2f},
     1338781.8, 517, 517, 0, 0},
    {"Ob0Td0.65LastRow", {.obliquityDeg = 0, .plateThicknessCal = 0.65f},
     2257790, 1211, 1211, 0, 0},
    {"Ob0Td1.0LastRowRule", {.obliquityDeg = 0, .plateThicknessCal = 1.0f},
     3473523, 1864, 1864, 0, 0},
    {"Ob30Td0.2", {.obliquityDeg = 30, .plateThicknessCal = 0.2f},
     643121.81, 414, 414, 0, 0},
    {"Ob30Td0.65", {.obliquityDeg = 30, .plateThicknessCal = 0.65f},
     2191952.8, 1378, 1378, 0, 0},
    // Doubling comes before rounding: 2 x 2120.451 rounds to 4241, not 4240.
    {"Ob30Td1.0Shattered", {.obliquityDeg = 30, .plateThicknessCal = 1.0f},
     3372235, 4241, 4241, 1, 1},
    {"Ob0Td0.001Thinnest", {.obliquityDeg = 0, .plateThicknessCal = 0.001f},
     1923164.8, 44, 44, 0, 0},
    {"Ob0Td0.01FirstThinInterval", {.obliquityDeg = 0, .plateThicknessCal = 0.01f},
     1689266.4, 130, 130, 0, 0},
    {"Ob0Td0.099LastThin", {.obliquityDeg = 0, .plateThicknessCal = 0.099f},
     1239092.8, 350, 350, 0, 0},
    {"Ob0Td0.1FirstMain", {.obliquityDeg = 0, .plateThicknessCal = 0.1f},
     1239095.5, 352, 352, 0, 0},
    {"Ob0Td0.649LastInterpolated", {.obliquityDeg = 0, .plateThicknessCal = 0.649f},
     2254640.5, 1210, 1210, 0, 0},
    {"Ob0Td1.107BelowShatter", {.obliquityDeg = 0, .plateThicknessCal = 1.107f},
     3845190, 2063, 2063, 0, 0},
    // Exactly at the shatter thickness: equality counts as shattered, for
    // the user's threshold and the STS default alike. E is the 0.65 row's
    // 3473523.1 per caliber times the float 1.1073000; 2 x 2063.718.
    {"Ob0Td1.1073AtShatter", {.obliquityDeg = 0, .plateThicknessCal = 1.1073f},
     3846232.3, 4127, 4127, 1, 1},
    {"Ob0Td1.108AboveShatter", {.obliquityDeg = 0, .plateThicknessCal = 1.108f},
     3848663.8, 4130, 4130, 1, 1},
    {"Ob20Td0.3BetweenColumns", {.obliquityDeg = 20, .plateThicknessCal = 0.3f},
     1101090.9, 612, 612, 0, 0},
    {"Ob37.5Td0.03BothWeights", {.obliquityDeg = 37.5f, .plateThicknessCal = 0.03f},
     517160.12, 157, 157, 0, 0},
    {"Ob45Td0.5CappedColumn", {.obliquityDeg = 45, .plateThicknessCal = 0.5f},
     1995141.2, 1412, 1412, 0, 0},
    {"Ob60Td0.5Qa1.2",
     {.plateQuality = 1.2f, .obliquityDeg = 60, .plateThicknessCal = 0.5f},
     1995141.2, 2397, 1998, 0, 0},
    {"Ob80Td0.5NotCapped", {.obliquityDeg = 80, .plateThicknessCal = 0.5f},
     1995141.2, 5752, 5752, 0, 0},
    {"Ob0Td1.2Shatter1.4533StsOnly",
     {.obliquityDeg = 0, .shatterThicknessNormalCal = 1.4533f,
      .plateThicknessCal = 1.2f},
     4168228, 2236, 4473, 0, 1},
    {"D6W105Td0.5",
     {.projectileDiameterIn = 6, .projectileWeightLb = 105, .plateThicknessCal = 0.5f},
     1748015, 935, 935, 0, 0},
};

TEST(TaperedModel, WorkedPlatesGiveTheirSquaredLimitLimitsAndFlags) {
  for (const PlateCase& row : kPlateCases) {
    const Evaluation evaluation = Evaluate(TessaryCase(row.entered));
    EXPECT_NEAR(evaluation.squaredLimitPerCaliber, row.squaredLimitPerCaliber,
                HalfUnitInEighthDigit(row.squaredLimitPerCaliber))
        << row.name;
    EXPECT_EQ(evaluation.result.nblActual, row.nblActual) << row.name;
    EXPECT_EQ(evaluation.result.nblStsDefault, row.nblStsDefault) << row.name;
    EXPECT_EQ(evaluation.result.shattered, row.shattered) << row.name;
    EXPECT_EQ(evaluation.result.stsDefaultShattered, row.stsDefaultShattered)
        << row.name;
  }
}

// The run values of a run; the scale factor is exact at 3 inches.
struct RunCase {
  const char* name;
  EnteredValues entered;
  float tableObliquity;
  double scaleFactor;
  double scaleTolerance;
  double velocityCoefficient;
  double velocityTolerance;
};

const RunCase kRunCases[] = {
    {"Reference3InchBelow45", {.obliquityDeg = 37.5f}, 37.5f, 1, 0, 1900.9985, 5e-5},
    {"D6W105", {.projectileDiameterIn = 6, .projectileWeightLb = 105},
     0, 0.9860396, 5e-8, 1862.1327, 5e-5},
    {"Ob45LookedUpInside", {.obliquityDeg = 45}, 44.99999f, 1, 0, 1900.9985, 5e-5},
    {"Ob80LookedUpInside", {.obliquityDeg = 80}, 44.99999f, 1, 0, 1900.9985, 5e-5},
};

TEST(TaperedRun, PreparesObliquityScaleAndVelocityCoefficient) {
  for (const RunCase& row : kRunCases) {
    const TaperedRunValues run = PrepareTaperedRun(TessaryCase(row.entered));
    EXPECT_EQ(run.tableObliquity, row.tableObliquity) << row.name;
    EXPECT_NEAR(run.scaleFactor, row.scaleFactor, row.scaleTolerance) << row.name;
    EXPECT_NEAR(run.velocityCoefficient, row.velocityCoefficient,
                row.velocityTolerance)
        << row.name;
  }
}

// Above D = 3 e^25 inches the radicand 1 - 0.04 LN(D / 3) is negative; the
// scale factor is held at its limit 0 there, and with it the velocity
// coefficient and both limits, also where W/D^3 has underflowed to 0.
struct DiameterCase {
  const char* name;
  double exponent;  // D = 3 e^exponent
  double scaleFactor;
};

const DiameterCase kDiameterCases[] = {
    {"RadicandPoint04", 24, 0.2},            // sqrt(1 - 0.96)
    {"RadicandPoint0004", 24.99, 0.02},      // sqrt(1 - 0.9996)
    {"JustPastTheEnd", 25.01, 0},
    {"FarPastTheEnd", 60, 0},
};

TEST(TaperedRun, ScaleFactorFallsToZeroAndStaysThereForHugeDiameters) {
  for (const DiameterCase& row : kDiameterCases) {
    const float diameterIn = static_cast<float>(3 * std::exp(row.exponent));
    const TaperedRunValues run = PrepareTaperedRun(
        TessaryCase({.projectileDiameterIn = diameterIn, .projectileWeightLb = 13}));
    EXPECT_NEAR(run.scaleFactor, row.scaleFactor, 1e-6) << row.name;
    EXPECT_FALSE(std::isnan(run.velocityCoefficient)) << row.name;
    EXPECT_EQ(run.velocityCoefficient == 0, row.scaleFactor == 0) << row.name;
  }
}

TEST(TaperedModel, DiameterPastScaleEndGivesZeroLimits) {
  struct HugeCase {
    const char* name;
    EnteredValues entered;
  };
  const HugeCase cases[] = {
      {"D1e12Intact", {.projectileDiameterIn = 1e12f, .projectileWeightLb = 13,
                       .plateThicknessCal = 0.5f}},
      {"D1e12Shattered", {.projectileDiameterIn = 1e12f, .projectileWeightLb = 13,
                          .plateThicknessCal = 1.2f}},
      // W/D^3 underflows to 0: the coefficient is 0, not inf times 0.
      {"D1e30WeightPerCubeZero", {.projectileDiameterIn = 1e30f,
                                  .projectileWeightLb = 1e-30f,
                                  .plateThicknessCal = 0.5f}},
  };
  for (const HugeCase& row : cases) {
    const Evaluation evaluation = Evaluate(TessaryCase(row.entered));
    EXPECT_EQ(evaluation.run.scaleFactor, 0) << row.name;
    EXPECT_EQ(evaluation.run.velocityCoefficient, 0) << row.name;
    EXPECT_EQ(evaluation.squaredLimitPerCaliber, 0) << row.name;
    EXPECT_EQ(evaluation.result.nblActual, 0) << row.name;
    EXPECT_EQ(evaluation.result.nblStsDefault, 0) << row.name;
  }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

TEST(TaperedModel, OverflowingSquaresGiveInfiniteLimitsNotNaN) {
  struct OverflowCase {
    const char* name;
    EnteredValues entered;
    float velocityCoefficient;  // kInf, or 0 for "finite"
  };
  const OverflowCase cases[] = {
      // W/D^3 1e-30: the coefficient is finite, about 6e23, but every
      // grid value (ENCS k)^2 t leaves single range.
      {"SquaresOverflowThin", {.projectileDiameterIn = 1, .projectileWeightLb = 1e-30f,
                               .plateThicknessCal = 0.01f}, 0},
      {"SquaresOverflowMain", {.projectileDiameterIn = 1, .projectileWeightLb = 1e-30f,
                               .obliquityDeg = 20, .plateThicknessCal = 0.3f}, 0},
      {"SquaresOverflowLastRow", {.projectileDiameterIn = 1, .projectileWeightLb = 1e-30f,
                                  .obliquityDeg = 50, .plateThicknessCal = 2}, 0},
      // W/D^3 underflows to 0: the coefficient itself is infinite.
      {"CoefficientInfinite", {.projectileDiameterIn = 1e10f,
                               .projectileWeightLb = 1e-30f,
                               .plateThicknessCal = 0.5f}, kInf},
  };
  for (const OverflowCase& row : cases) {
    const Evaluation evaluation = Evaluate(TessaryCase(row.entered));
    if (row.velocityCoefficient == kInf) {
      EXPECT_EQ(evaluation.run.velocityCoefficient, kInf) << row.name;
    } else {
      EXPECT_TRUE(std::isfinite(evaluation.run.velocityCoefficient)) << row.name;
    }
    EXPECT_EQ(evaluation.squaredLimitPerCaliber, kInf) << row.name;
    EXPECT_EQ(evaluation.result.nblActual, kInf) << row.name;
    EXPECT_EQ(evaluation.result.nblStsDefault, kInf) << row.name;
  }
}

// The regions meet without a step: the thin table's last row equals the
// main table's 0.1 row, and at 0.65 the last-row rule agrees with the
// interpolation up to it.
TEST(TaperedLookup, ContinuousWhereTheRegionsMeet) {
  const EncsTables tables = BuildEncsTables();
  const float boundaries[] = {0.1f, 0.65f};
  const float obliquities[] = {0, 15, 30, 44.99999f};
  for (const float boundaryCal : boundaries) {
    for (const float obliquityDeg : obliquities) {
      const TaperedRunValues run =
          PrepareTaperedRun(TessaryCase({.obliquityDeg = obliquityDeg}));
      const float below = std::nextafter(boundaryCal, 0.0f);
      const double atBoundary = LookupSquaredLimit(tables, run, boundaryCal);
      EXPECT_NEAR(LookupSquaredLimit(tables, run, below), atBoundary,
                  2e-6 * atBoundary)
          << boundaryCal << " at " << obliquityDeg;
    }
  }
}

// At a grid point E is (ENCS k)^2 t, and the unshattered limit
// ENCS k T/D QA / COS(OB).
TEST(TaperedLookup, GridPointsGiveTheTabledCoefficient) {
  struct GridCase {
    const char* name;
    float thicknessCal;
    float obliquityDeg;
    double encs;
  };
  const GridCase cases[] = {
      {"Thin0.025Ob0", 0.025f, 0, 3.7925},   {"Thin0.075Ob15", 0.075f, 15, 1.765},
      {"Main0.15Ob30", 0.15f, 30, 1.018},    {"Main0.45Ob15", 0.45f, 15, 1.0103},
      {"Main0.6Ob0", 0.6f, 0, 0.9842},       {"Main0.65Ob30", 0.65f, 30, 0.966},
  };
  const EncsTables tables = BuildEncsTables();
  constexpr double kVelocityCoefficient = 1900.9985;
  for (const GridCase& row : cases) {
    const TaperedRunValues run =
        PrepareTaperedRun(TessaryCase({.obliquityDeg = row.obliquityDeg}));
    const double expected =
        std::pow(row.encs * kVelocityCoefficient, 2) * row.thicknessCal;
    EXPECT_NEAR(LookupSquaredLimit(tables, run, row.thicknessCal), expected,
                1e-6 * expected)
        << row.name;
  }
}

TEST(TaperedTables, RowsOfFourInBothTables) {
  const EncsTables tables = BuildEncsTables();
  EXPECT_EQ(tables.thin[4 * 1 + 0], 3.7925f);
  EXPECT_EQ(tables.thin[4 * 2 + 1], 2.184f);
  EXPECT_EQ(tables.thin[4 * 4 + 3], 1.0439f);
  EXPECT_EQ(tables.main[4 * 3 + 2], 1.018f);
  EXPECT_EQ(tables.main[4 * 11 + 3], 1.072f);
  EXPECT_EQ(tables.main[4 * 13 + 0], 0.9804f);
  for (std::size_t column = 0; column < 4; ++column) {
    EXPECT_EQ(tables.thin[16 + column], tables.main[8 + column]) << column;
  }
}

// The run-level markers: the notice goes from 0 to 1 at a shattered plate
// only; 1 and -1 are left as they are; stsDefaultShattered is never cleared.
struct MarkerCase {
  const char* name;
  float plateThicknessCal;
  LimitResult before;
  float shatterNotice;
  float stsDefaultShattered;
};

const MarkerCase kMarkerCases[] = {
    {"FirstShatterRaisesNotice", 1.2f, {}, 1, 1},
    {"NoticeDueStaysDue", 1.2f, {.shatterNotice = 1}, 1, 1},
    {"NoticeShownStaysShown", 1.2f, {.shatterNotice = -1}, -1, 1},
    {"IntactPlateLeavesNoticeAtZero", 0.5f, {}, 0, 0},
    {"IntactPlateLeavesNoticeShown", 0.5f, {.shatterNotice = -1}, -1, 0},
    {"IntactPlateKeepsStsFlag",
     0.5f, {.shattered = 1, .stsDefaultShattered = 1, .shatterNotice = 1}, 1, 1},
};

TEST(TaperedModel, RunMarkersOnlyMoveForward) {
  for (const MarkerCase& row : kMarkerCases) {
    const LimitResult result =
        Evaluate(TessaryCase({.plateThicknessCal = row.plateThicknessCal}), row.before)
            .result;
    EXPECT_EQ(result.shatterNotice, row.shatterNotice) << row.name;
    EXPECT_EQ(result.stsDefaultShattered, row.stsDefaultShattered) << row.name;
    EXPECT_EQ(result.shattered, row.plateThicknessCal >= 1.1073f ? 1 : 0) << row.name;
  }
}

TEST(TaperedModel, MultiPlateSeriesGivesNoticeOnceAndKeepsItShown) {
  const EncsTables tables = BuildEncsTables();
  const TaperedRunValues run = PrepareTaperedRun(TessaryCase({}));
  LimitResult result;
  const float thicknesses[] = {1.0f, 1.107f, 1.108f, 1.109f, 1.5f};
  const float noticeAfter[] = {0, 0, 1, -1, -1};
  for (std::size_t plate = 0; plate < std::size(thicknesses); ++plate) {
    EvaluateTaperedPlate(tables, run,
                         TessaryCase({.plateThicknessCal = thicknesses[plate]}), result);
    EXPECT_EQ(result.shatterNotice, noticeAfter[plate]) << thicknesses[plate];
    // The results table shows the notice as soon as it is due.
    if (result.shatterNotice == 1) result.shatterNotice = -1;
  }
  EXPECT_EQ(result.shattered, 1);
  EXPECT_EQ(result.stsDefaultShattered, 1);
}

// How many limits of a sweep came out of each kind; none is negative.
struct LimitKinds {
  int infinite = 0;
  int zero = 0;
  int finiteNonZero = 0;

  void Count(float nbl) {
    if (std::isinf(nbl)) {
      ++infinite;
    } else if (nbl == 0) {
      ++zero;
    } else {
      ++finiteNonZero;
    }
  }
};

TEST(TaperedModel, NoNaNAnywhereInTheAcceptedInputRange) {
  const EncsTables tables = BuildEncsTables();
  const std::vector<float> diameters = {kTiny, 1e-30f, 1e-10f, 0.1f,    3,
                                        30,    1e10f,  2.1e11f, 2.2e11f, 1e30f, kMax};
  const std::vector<float> magnitudes = {kTiny, 1e-30f, 1e-22f, 1e-10f, 1,
                                         13,    1e10f,  1e30f,  kMax};
  const std::vector<float> obliquities = {0, 20, 44.9f, 45, 60, 80};
  const std::vector<float> thicknesses = {0.001f, 0.02f, 0.099f, 0.1f, 0.3f,
                                          0.649f, 0.65f, 1.2f,   6};
  LimitKinds kinds;
  for (const float diameterIn : diameters) {
    for (const float weightLb : magnitudes) {
      for (const float quality : magnitudes) {
        for (const float obliquityDeg : obliquities) {
          const ImpactCase runCase =
              TessaryCase({diameterIn, weightLb, quality, obliquityDeg, 0, 0});
          const TaperedRunValues run = PrepareTaperedRun(runCase);
          for (const float thicknessCal : thicknesses) {
            ImpactCase impact = runCase;
            impact.plateThicknessCal = thicknessCal;
            LimitResult result;
            EvaluateTaperedPlate(tables, run, impact, result);
            kinds.Count(result.nblActual);
            kinds.Count(result.nblStsDefault);
            ASSERT_FALSE(std::isnan(result.nblActual))
                << diameterIn << " " << weightLb << " " << quality << " "
                << obliquityDeg << " " << thicknessCal;
            ASSERT_FALSE(std::isnan(result.nblStsDefault))
                << diameterIn << " " << weightLb << " " << quality << " "
                << obliquityDeg << " " << thicknessCal;
            ASSERT_FALSE(result.nblActual < 0 || result.nblStsDefault < 0)
                << diameterIn << " " << weightLb << " " << quality << " "
                << obliquityDeg << " " << thicknessCal;
          }
        }
      }
    }
  }
  // The sweep reaches both ends of single range, where squares overflow and
  // the scaling falls to zero: infinities and zeros as well as ordinary
  // limits.
  EXPECT_GT(kinds.infinite, 0);
  EXPECT_GT(kinds.zero, 0);
  EXPECT_GT(kinds.finiteNonZero, 0);
}

}  // namespace
