/*
 * Checks the full-flat limits against values worked by hand, from whole plates down to the
 * separate factors. Entered values pass through DeriveImpactCase to EvaluateFullFlatPlate, which
 * fills a LimitResult with two limits: one for the entered plate quality and shatter thickness,
 * one for the STS default. In the worked plates a limit is a base value times the thickness factor
 * F, times 1 minus the table correction C, doubled when the plate shatters the projectile, then
 * rounded to a whole number. A LimitResult is carried from plate to plate, so its markers are also
 * tested for what earlier plates left in them.
 */
#include "models/full_flat/full_flat_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "tests/models/impact_case_builder.h"

using namespace nbl::detail;

namespace {

// Members the caller leaves out of `entered` keep their program defaults, so a case names just the
// inputs it varies.
ImpactCase CorvaneCase(const EnteredValues& entered) {
  return DeriveImpactCase(entered, kCorvaneShatterRule);
}

// Takes the result by value: the caller's copy stays as it was, and `result` sets the markers an
// earlier plate would have left. The table is built anew on each call, so tests with many plates
// build it once and call the model directly.
LimitResult Evaluate(const ImpactCase& impact, LimitResult result = {}) {
  EvaluateFullFlatPlate(BuildCorrectionTable(), impact, result);
  return result;
}

// A plate with its expected limits and shatter flags, and the thickness
// factor F and table correction C where they are known by hand.
struct PlateCase {
  const char* name;
  EnteredValues entered;
  // Compared exactly, since the model rounds its limits to whole numbers.
  float nblActual;
  float nblStsDefault;
  float shattered;
  // Separate from `shattered` because the STS default keeps its own threshold. With quality 0.9
  // and an entered shatter thickness of 1.05, a 1.0 caliber plate leaves the actual limit single
  // at 1111 while the default one is doubled to 2470.
  float stsDefaultShattered;
  std::optional<double> thicknessFactor = std::nullopt;  // to +-5e-7
  std::optional<double> correction = std::nullopt;       // to +-1e-7
};

// Program defaults D 3, W 13 (W/D^3 0.4814815), QA 1, shatter 0.8 caliber
// unless stated. The reference plate shatters the projectile from
// 0.8 x shatter obliquity factor: 0.8 at 0, 0.7 at 30, 0.7333333 at 20,
// 0.6 from 60 degrees.
const PlateCase kPlateCases[] = {
    {"Ob0Td0.1ThinCurve", {.obliquityDeg = 0, .plateThicknessCal = 0.1f},
     517, 517, 0, 0, 0.720330, 0},
    {"Ob0Td0.3FanLine", {.obliquityDeg = 0, .plateThicknessCal = 0.3f},
     612, 612, 0, 0, 0.851899, 0},
    {"Ob0Td0.55Knee", {.obliquityDeg = 0, .plateThicknessCal = 0.55f},
     718, 718, 0, 0, 1.0, 0},
    {"Ob0Td1.0StraightShattered", {.obliquityDeg = 0, .plateThicknessCal = 1.0f},
     2470, 2470, 1, 1, 1.72, 0},
    {"Ob30Td0.1FanNoCorrection", {.obliquityDeg = 30, .plateThicknessCal = 0.1f},
     373, 373, 0, 0, 0.398636, 0},
    {"Ob30Td0.3FanCorrected", {.obliquityDeg = 30, .plateThicknessCal = 0.3f},
     611, 611, 0, 0, 0.665909, 0.021},
    {"Ob30Td0.55Knee", {.obliquityDeg = 30, .plateThicknessCal = 0.55f},
     937, 937, 0, 0, 1.0, 0},
    {"Ob30Td1.0StraightShattered", {.obliquityDeg = 30, .plateThicknessCal = 1.0f},
     3223, 3223, 1, 1, 1.72, 0},
    {"Ob0Td0.05ThinCurve", {.obliquityDeg = 0, .plateThicknessCal = 0.05f},
     460, 460, 0, 0, 0.640180},
    {"Ob0Td0.001Thinnest", {.obliquityDeg = 0, .plateThicknessCal = 0.001f},
     236, 236, 0, 0, 0.328981},
    {"Ob45Td0.2TablePoint", {.obliquityDeg = 45, .plateThicknessCal = 0.2f},
     520, 520, 0, 0, 0.443941, 0.035},
    // 0.047 x 0.5 (half-way from the zero row) x 0.9999934 (the 60-degree
    // column read at 59.9999).
    {"Ob60Td0.125HalfRow", {.obliquityDeg = 60, .plateThicknessCal = 0.125f},
     401, 401, 0, 0, 0.227273, 0.0234998},
    // 0.051 + (0.085 - 0.051) x 0.9999934; F = 0.3 / 0.55.
    {"Ob60Td0.3", {.obliquityDeg = 60, .plateThicknessCal = 0.3f},
     903, 903, 0, 0, 0.545455, 0.0849998},
    {"Ob60Td0.1NoCorrection", {.obliquityDeg = 60, .plateThicknessCal = 0.1f},
     329, 329, 0, 0, 0.181818, 0},
    {"Ob70Td0.55SteepDivisor", {.obliquityDeg = 70, .plateThicknessCal = 0.55f},
     2647, 2647, 0, 0, 1.0, 0},
    {"Ob80Td0.55NotCapped", {.obliquityDeg = 80, .plateThicknessCal = 0.55f},
     5218, 5218, 0, 0, 1.0, 0},
    // At the shatter thickness, 0.8 caliber at right angles: equality
    // counts as shattered for both thresholds. L = 907.017 x 0.381145 /
    // 0.4814815 = 718.0027, F = 0.875 / 0.625 = 1.4, N = 1005.2037, doubled
    // 2010.41; one step below, F = 1.3984 and N = 1004.055, not doubled.
    {"Ob0Td0.8AtShatter", {.obliquityDeg = 0, .plateThicknessCal = 0.8f},
     2010, 2010, 1, 1, 1.4, 0},
    {"Ob0Td0.799BelowShatter", {.obliquityDeg = 0, .plateThicknessCal = 0.799f},
     1004, 1004, 0, 0, 1.3984, 0},
    {"Ob20Td0.732BelowBoth", {.obliquityDeg = 20, .plateThicknessCal = 0.732f},
     1072, 1072, 0, 0},
    {"Ob20Td0.733UserRoundedOnly", {.obliquityDeg = 20, .plateThicknessCal = 0.733f},
     2147, 1073, 1, 0},
    {"Ob20Td0.734Both", {.obliquityDeg = 20, .plateThicknessCal = 0.734f},
     2149, 2149, 1, 1},
    {"Qa0.9Td0.55", {.plateQuality = 0.9f, .plateThicknessCal = 0.55f},
     646, 718, 0, 0},
    {"Qa0.9Shatter1.05Td1.0",
     {.plateQuality = 0.9f, .shatterThicknessNormalCal = 1.05f,
      .plateThicknessCal = 1.0f},
     1111, 2470, 0, 1},
    {"Projectile20mm",
     {.projectileDiameterIn = 0.7874f, .projectileWeightLb = 0.4343f,
      .plateThicknessCal = 0.55f},
     623, 623, 0, 0},
    {"Projectile30InchNegativeScale",
     {.projectileDiameterIn = 30, .projectileWeightLb = 13000,
      .plateThicknessCal = 0.55f},
     -26, -26, 0, 0},
};

// The base value can be read from a knee row, where F is 1 and C is 0. At 30 degrees it is about
// 937, so the 0.3 caliber plate gives 937 x 0.665909 x (1 - 0.021) = 610.9, or 611. Quality scales
// the actual limit alone: 718.0027 x 0.9 = 646.2 against 718. At 20 degrees, 0.733 caliber reaches
// the rounded threshold of the actual limit but not the 0.7333333 of the default, so one limit is
// doubled and the other is not.
TEST(FullFlatModel, WorkedPlatesGiveTheirLimitsFlagsAndSteps) {
  const CorrectionTable table = BuildCorrectionTable();
  for (const PlateCase& row : kPlateCases) {
    const ImpactCase impact = CorvaneCase(row.entered);
    const LimitResult result = Evaluate(impact);
    // The model does not cap its limits: 5218 comes back as it is, and the 3500 ceiling belongs to
    // the results table.
    EXPECT_EQ(result.nblActual, row.nblActual) << row.name;
    EXPECT_EQ(result.nblStsDefault, row.nblStsDefault) << row.name;
    EXPECT_EQ(result.shattered, row.shattered) << row.name;
    EXPECT_EQ(result.stsDefaultShattered, row.stsDefaultShattered) << row.name;
    if (row.thicknessFactor) {
      EXPECT_NEAR(ThicknessFactor(impact.plateThicknessCal,
                                  impact.shatterObliquityDeg),
                  *row.thicknessFactor, 5e-7)
          << row.name;
    }
    if (row.correction) {
      // The correction is looked up by the impact obliquity, while the thickness factor above
      // takes the shatter obliquity; the two arguments are not interchangeable.
      EXPECT_NEAR(LookupCorrection(table, impact.plateThicknessCal,
                                   impact.obliquityDeg),
                  *row.correction, 1e-7)
          << row.name;
    }
  }
}

// The fan line of each obliquity, F = b + (1 - b) T/D / 0.55 below the
// knee, meets the switch line at (ys, ya); below ys the curve
// F = ya (T/D / ys)^0.1701805 takes over and reaches 0 at zero thickness.
struct FanCase {
  const char* name;
  float shatterObliquityDeg;
  double intercept;    // b
  double switchCal;    // ys
  double switchFactor; // ya
};

const FanCase kFanCases[] = {
    {"Ob0", 0, 0.674178, 0.125042, 0.748254},
    {"Ob15", 15, 0.425836, 0.086200, 0.515824},
    {"Ob30", 30, 0.265000, 0.057018, 0.341197},
    {"Ob45", 45, 0.126193, 0.028711, 0.171808},
    {"Ob59", 59, 0.008114, 0.001941, 0.011614},
};

// Tests each obliquity once on the fan line, once at the switch point and once on the curve. At
// right angles the fan point is (0.125042 + 0.55) / 2 = 0.337521 caliber, where F = 0.674178 +
// 0.325822 x 0.613675 = 0.874127.
TEST(FullFlatThicknessFactor, FanLineSwitchPointAndCurveByObliquity) {
  constexpr double kCurveExponent = 0.1701805;
  for (const FanCase& row : kFanCases) {
    const double fanCal = (row.switchCal + 0.55) / 2;
    EXPECT_NEAR(ThicknessFactor(static_cast<float>(fanCal), row.shatterObliquityDeg),
                row.intercept + (1 - row.intercept) * fanCal / 0.55, 1e-6)
        << row.name;
    // The cast to float may land on either side of the switch. That does not matter, because line
    // and curve have the same value there. The tolerance is wider than on the fan line as ys and
    // ya are themselves rounded to six decimals.
    EXPECT_NEAR(ThicknessFactor(static_cast<float>(row.switchCal),
                                row.shatterObliquityDeg),
                row.switchFactor, 2e-6)
        << row.name;
    // Half the switch thickness makes the ratio in the curve 0.5 whatever ys is, so F is ya times
    // about 0.889 in each row.
    const double curveCal = row.switchCal / 2;
    EXPECT_NEAR(ThicknessFactor(static_cast<float>(curveCal), row.shatterObliquityDeg),
                row.switchFactor * std::pow(0.5, kCurveExponent), 2e-6)
        << row.name;
  }
}

// With an intercept of 0 the line itself reaches 0 at zero thickness, so no curve takes over, not
// even at 0.001 caliber.
TEST(FullFlatThicknessFactor, FromSixtyDegreesFanLineRunsThroughZero) {
  const float thicknesses[] = {0.001f, 0.01f, 0.1f, 0.3f};
  for (const float thicknessCal : thicknesses) {
    EXPECT_NEAR(ThicknessFactor(thicknessCal, 60), thicknessCal / 0.55, 1e-7)
        << thicknessCal;
  }
}

TEST(FullFlatThicknessFactor, ContinuousAtTheKnee) {
  // The largest float below 0.55 still lies on the fan line, whose value at the knee is b + (1 -
  // b) = 1 for any intercept. A change to one branch that leaves a step at the knee shows up here.
  const float belowKnee = std::nextafter(0.55f, 0.0f);
  const float obliquities[] = {0, 15, 30, 45, 59, 60};
  for (const float obliquityDeg : obliquities) {
    EXPECT_NEAR(ThicknessFactor(belowKnee, obliquityDeg), 1.0, 1e-6) << obliquityDeg;
    EXPECT_FLOAT_EQ(ThicknessFactor(0.55f, obliquityDeg), 1.0f) << obliquityDeg;
  }
  // Above the knee F follows the straight line (T/D + 0.075) / 0.625, which is 1 at 0.55 and 9.72
  // at 6 calibers.
  EXPECT_NEAR(ThicknessFactor(6.0f, 0), (6.0 + 0.075) / 0.625, 1e-6);
}

struct CorrectionCase {
  const char* name;
  float thicknessCal;
  float obliquityDeg;
  double correction;  // by hand from the table
};

const CorrectionCase kCorrectionCases[] = {
    {"TablePointT0.4Ob15", 0.4f, 15, 0.012},
    {"RowBoundaryT0.25Ob45", 0.25f, 45, 0.044},
    {"MidCellT0.325Ob37.5", 0.325f, 37.5f, 0.035},  // (0.022 + 0.048) / 2
    {"RightAnglesColumnZero", 0.3f, 0, 0},
    {"AtLowerBoundT0.1", 0.1f, 45, 0},
    {"JustAboveLowerBound", 0.101f, 60, 0.047 * 0.02 * 0.9999934},
    {"JustBelowUpperBound", 0.549f, 60, 0.0003 + 0.00006 * 0.9999934},
    {"AtUpperBoundT0.55", 0.55f, 45, 0},
    {"ThickPlateT1.0", 1.0f, 45, 0},
    {"Ob80ReadsSixtyColumn", 0.2f, 80, 0.035 + 0.051 * 0.9999934},
    {"Ob59.5BetweenColumns", 0.2f, 59.5f, 0.035 + 0.051 * (14.5 / 15)},
};

TEST(FullFlatCorrection, InterpolatesBilinearlyInsideItsRange) {
  const CorrectionTable table = BuildCorrectionTable();
  for (const CorrectionCase& row : kCorrectionCases) {
    EXPECT_NEAR(LookupCorrection(table, row.thicknessCal, row.obliquityDeg),
                row.correction, 1e-7)
        << row.name;
  }
}

// The result lies between the cell at `row` and the one below it in the same column. From 0.086 in
// row 2 to 0.085 in row 3, half-way is 0.0855. Row 8 is the last that can be a starting row, since
// it already reads row 9.
TEST(FullFlatCorrection, InterpolateColumnRunsAlongThickness) {
  const CorrectionTable table = BuildCorrectionTable();
  struct ColumnCase {
    const char* name;
    float row, column, fraction;
    double value;
  };
  const ColumnCase cases[] = {
      {"RowStart", 2, 4, 0, 0.086},
      {"HalfWay", 2, 4, 0.5f, 0.0855},
      {"ReachesLastRow", 8, 4, 1, 0},
      {"QuarterFromRow7Col1", 7, 1, 0.25f, 0.01 - 0.001 * 0.25},
      {"ZeroColumn", 3, 0, 0.5f, 0},
  };
  for (const ColumnCase& row : cases) {
    EXPECT_NEAR(InterpolateColumn(table, row.row, row.column, row.fraction),
                row.value, 1e-8)
        << row.name;
  }
}

TEST(FullFlatCorrection, TableHoldsRowsOfFiveWithZeroEdges) {
  const CorrectionTable table = BuildCorrectionTable();
  struct Cell {
    int row, column;
    float fraction;
  };
  // Cells from different rows and columns, so that a shifted or transposed table is noticed. Row
  // 2, column 3 is element 5 x 2 + 3 = 13.
  const Cell cells[] = {{1, 4, 0.047f}, {2, 3, 0.035f}, {3, 2, 0.01f},
                        {5, 1, 0.006f}, {6, 1, 0.012f}, {8, 4, 0.018f}};
  for (const Cell& cell : cells) {
    EXPECT_EQ(table.fraction[static_cast<std::size_t>(5 * cell.row + cell.column)],
              cell.fraction)
        << cell.row << "," << cell.column;
  }
  for (int index = 0; index < 5; ++index) {
    // The zero first and last rows let the correction fade to 0 at 0.1 and 0.55 caliber instead of
    // jumping there.
    EXPECT_EQ(table.fraction[static_cast<std::size_t>(index)], 0) << index;
    EXPECT_EQ(table.fraction[static_cast<std::size_t>(45 + index)], 0) << index;
    // Together with the next check this covers column 0 of all ten rows: rows 5 to 9 here, rows 0
    // to 4 below.
    EXPECT_EQ(table.fraction[static_cast<std::size_t>(5 * (index + 5))], 0) << index;
    EXPECT_EQ(table.fraction[static_cast<std::size_t>(5 * index)], 0) << index;
  }
}

// The run-level markers: the notice goes from 0 to 1 at a shattered plate
// only; 1 and -1 are left as they are; stsDefaultShattered is never cleared.
struct MarkerCase {
  const char* name;
  float plateThicknessCal;
  // What an earlier plate left behind; members not named keep their defaults.
  LimitResult before;
  float shatterNotice;
  float stsDefaultShattered;
};

const MarkerCase kMarkerCases[] = {
    {"FirstShatterRaisesNotice", 1.0f, {}, 1, 1},
    {"NoticeDueStaysDue", 1.0f, {.shatterNotice = 1}, 1, 1},
    {"NoticeShownStaysShown", 1.0f, {.shatterNotice = -1}, -1, 1},
    {"IntactPlateLeavesNoticeAtZero", 0.5f, {}, 0, 0},
    {"IntactPlateLeavesNoticeShown", 0.5f, {.shatterNotice = -1}, -1, 0},
    {"IntactPlateKeepsStsFlag",
     0.5f, {.shattered = 1, .stsDefaultShattered = 1, .shatterNotice = 1}, 1, 1},
};

TEST(FullFlatModel, RunMarkersOnlyMoveForward) {
  for (const MarkerCase& row : kMarkerCases) {
    const LimitResult result =
        Evaluate(CorvaneCase({.plateThicknessCal = row.plateThicknessCal}), row.before);
    EXPECT_EQ(result.shatterNotice, row.shatterNotice) << row.name;
    EXPECT_EQ(result.stsDefaultShattered, row.stsDefaultShattered) << row.name;
    // Unlike the two markers above, `shattered` is set afresh for each plate. In the last case it
    // starts at 1 and must come back as 0, although stsDefaultShattered stays 1.
    EXPECT_EQ(result.shattered, row.plateThicknessCal >= 0.8f ? 1 : 0) << row.name;
  }
}

// One LimitResult goes through the whole series, as in a real run. The test plays the part of
// PrintTableRow, which moves the notice from 1 to -1 when it prints it; without that step the
// notice would stay at 1 for the later plates.
TEST(FullFlatModel, MultiPlateSeriesGivesNoticeOnceAndKeepsItShown) {
  const CorrectionTable table = BuildCorrectionTable();
  LimitResult result;
  const float thicknesses[] = {0.7f, 0.799f, 0.8f, 0.801f, 0.9f};
  const float noticeAfter[] = {0, 0, 1, -1, -1};
  for (std::size_t plate = 0; plate < std::size(thicknesses); ++plate) {
    EvaluateFullFlatPlate(table, CorvaneCase({.plateThicknessCal = thicknesses[plate]}),
                          result);
    // Checked before the notice is marked as shown, so the 0.8 caliber plate reads 1 and the later
    // ones read -1.
    EXPECT_EQ(result.shatterNotice, noticeAfter[plate]) << thicknesses[plate];
    // The results table shows the notice as soon as it is due.
    if (result.shatterNotice == 1) result.shatterNotice = -1;
  }
  EXPECT_EQ(result.shattered, 1);
  EXPECT_EQ(result.stsDefaultShattered, 1);
}

// Inputs at the far ends of single range, where a term of the chain
// overflows or underflows; the limits keep a sign and are never NaN.
struct ExtremeCase {
  const char* name;
  EnteredValues entered;
  float nblActual;
  float nblStsDefault;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
// The smallest positive float: not zero itself, but multiplied by a factor of less than a half it
// rounds to 0.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// The sign of an infinite limit comes from the size scale factor, which is positive at 10 inches
// and negative at 1e10. In the last two cases a plain product of infinity and 0 would be NaN; the
// weight term decides instead, giving infinity when it is infinite and 0 when it is 0.
const ExtremeCase kExtremeCases[] = {
    // W/D^3 underflows, so the weight term is infinite.
    {"WeightTermOverflowsPositive",
     {.projectileDiameterIn = 10, .projectileWeightLb = 1e-37f,
      .plateThicknessCal = 0.55f},
     kInf, kInf},
    {"WeightTermOverflowsNegativeScale",
     {.projectileDiameterIn = 1e10f, .projectileWeightLb = 1e-30f,
      .plateThicknessCal = 0.55f},
     -kInf, -kInf},
    // An infinite weight term against a quality term that underflowed to 0.
    {"InfiniteWeightMeetsZeroQuality",
     {.projectileDiameterIn = 10, .projectileWeightLb = kTiny,
      .plateQuality = kTiny, .plateThicknessCal = 0.55f},
     kInf, kInf},
    // A zero weight term (W/D^3 overflows) against an infinite quality term.
    {"ZeroWeightMeetsInfiniteQuality",
     {.projectileDiameterIn = 1e-30f, .projectileWeightLb = kMax,
      .plateQuality = kMax, .plateThicknessCal = 0.55f},
     0, 0},
};

TEST(FullFlatModel, ExtremeInputsGiveSignedInfinityOrZeroNotNaN) {
  for (const ExtremeCase& row : kExtremeCases) {
    const LimitResult result = Evaluate(CorvaneCase(row.entered));
    // Exact comparison is needed here: infinities of the same sign compare equal, while a
    // tolerance check would subtract them and get NaN.
    EXPECT_EQ(result.nblActual, row.nblActual) << row.name;
    EXPECT_EQ(result.nblStsDefault, row.nblStsDefault) << row.name;
  }
}

// How many limits of a sweep came out of each kind.
struct LimitKinds {
  int positiveInfinite = 0;
  int negativeInfinite = 0;
  int zero = 0;
  int finiteNonZero = 0;

  // Infinity is tested first because it also counts as greater or less than 0. A NaN would be
  // counted as finiteNonZero, being neither infinite nor equal to 0, so the counts cannot reveal
  // one and the sweep asserts against it separately.
  void Count(float nbl) {
    if (std::isinf(nbl)) {
      ++(nbl > 0 ? positiveInfinite : negativeInfinite);
    } else if (nbl == 0) {
      ++zero;
    } else {
      ++finiteNonZero;
    }
  }
};

// Runs 11 x 8 x 8 x 7 x 8 = 39424 plates. Weight and quality share one list, so each extreme of
// one meets each extreme of the other. The first NaN ends the test and prints the inputs that gave
// it.
TEST(FullFlatModel, NoNaNAnywhereInTheAcceptedInputRange) {
  const CorrectionTable table = BuildCorrectionTable();
  const std::vector<float> diameters = {kTiny, 1e-30f, 1e-10f, 0.1f,  3,    27.68f,
                                        30,    1e10f,  2.2e11f, 1e30f, kMax};
  const std::vector<float> magnitudes = {kTiny, 1e-30f, 1e-10f, 1,
                                         13,    1e10f,  1e30f,  kMax};
  const std::vector<float> obliquities = {0, 20, 45, 59.9f, 60, 70, 80};
  const std::vector<float> thicknesses = {0.001f, 0.05f, 0.125f, 0.3f,
                                          0.55f,  0.8f,  1.2f,   6};
  LimitKinds kinds;
  for (const float diameterIn : diameters) {
    for (const float weightLb : magnitudes) {
      for (const float quality : magnitudes) {
        for (const float obliquityDeg : obliquities) {
          for (const float thicknessCal : thicknesses) {
            // These values are positional and follow the member order of EnteredValues; reordering
            // its members would make the sweep vary other inputs without a compile error.
            const ImpactCase impact = CorvaneCase(
                {diameterIn, weightLb, quality, obliquityDeg, 0, thicknessCal});
            // A new result for each plate, because stsDefaultShattered is never cleared and would
            // otherwise carry over from a thicker plate to the next thin one.
            LimitResult result;
            EvaluateFullFlatPlate(table, impact, result);
            kinds.Count(result.nblActual);
            kinds.Count(result.nblStsDefault);
            ASSERT_FALSE(std::isnan(result.nblActual))
                << diameterIn << " " << weightLb << " " << quality << " "
                << obliquityDeg << " " << thicknessCal;
            ASSERT_FALSE(std::isnan(result.nblStsDefault))
                << diameterIn << " " << weightLb << " " << quality << " "
                << obliquityDeg << " " << thicknessCal;
          }
        }
      }
    }
  }
  // The sweep reaches both ends of single range, where an infinite term of
  // the chain can meet a zero one: signed infinities and zeros as well as
  // ordinary limits.
  EXPECT_GT(kinds.positiveInfinite, 0);
  // These come from diameters above about 27.68 inches, where the scale factor is below 0,
  // combined with a weight term that overflows.
  EXPECT_GT(kinds.negativeInfinite, 0);
  EXPECT_GT(kinds.zero, 0);
  EXPECT_GT(kinds.finiteNonZero, 0);
}

// The size scale factor pivots on 3 inches, rises for smaller shot and
// crosses 0 at 3 e^(1 / 0.45) inches, about 27.68.
TEST(FullFlatScaleFactor, PivotsOnThreeInchesAndCrossesZeroNearTwentySevenInches) {
  struct Row {
    float diameterIn;
    double factor;
  };
  // The factors follow 1 - 0.45 ln(D / 3). At 30 inches that is 1 - 0.45 x 2.302585 = -0.0361633.
  // This explains the -26 among the worked plates: 13000 / 30^3 equals the default 13 / 3^3, so
  // the limit is 718.0027 x -0.0361633 = -25.97.
  const Row rows[] = {
      {0.7874f, 1.601934}, {3, 1}, {16, 0.2467106}, {27.68f, 0.0000560}, {30, -0.0361633}};
  for (const Row& row : rows) {
    EXPECT_NEAR(FullFlatScaleFactor(row.diameterIn), row.factor, 1e-6) << row.diameterIn;
  }
}

}  // namespace
