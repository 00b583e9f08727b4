// The figures of the single-plate report: the energy densities, the exit
// and turning angles, the plug weight and the velocities after the
// collision, for both plug rules and at the edges where the collision as
// written has no value.
#include "core/plate_report.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/single_plate_case.h"

using namespace nbl::detail;
using namespace single_plate_case;

namespace {

struct ReportCase {
  const char* name;
  Plate plate;
  float nbl;
  bool shattered;
  PlugRule plugRule;
  float energyDensity;
  float energyDensityNormal;
  float exitAngleDeg;
  float plugWeightLb;
  float plugVelocity;
  float projectileVelocity;
};

TEST(SinglePlateFigures, WorkedCasesOfBothPrograms) {
  const ReportCase cases[] = {
      {"full flat, whole", kSixInch, 1250, false, PlugRule::kFullDiameter, 45070, 39798,
       15.14f, 16.804f, 2343, 984},
      {"full flat, shattered", kSixInch, 1250, true, PlugRule::kFullDiameter, 45070,
       39798, 15.14f, 22.4f, 2240, 881},
      {"tapered, whole", kSixInch, 1250, false, PlugRule::kTaperedFace, 45070, 39798,
       15.14f, 12.141f, 2436, 1077},
      {"tapered, shattered", kSixInch, 1250, true, PlugRule::kTaperedFace, 45070, 39798,
       15.14f, 33.608f, 2059, 700},
      // 1900^2 x 10 / (2 x 32.186) / (1.5^2 x 6 x pi) = 13222.9; at 0 degrees
      // the normal component is the whole.
      {"rebound of a light projectile", {3, 10, 2000, 0, 6}, 1900, false,
       PlugRule::kFullDiameter, 13223, 13223, 0, 12.015f, 567, -57},
      {"negative limit of a 30-inch projectile", {30, 13000, 100, 30, 16.5f}, -26, false,
       PlugRule::kFullDiameter, 12, 9, 0, 3420.733f, 132, 49},
  };
  for (const ReportCase& row : cases) {
    const SinglePlateFigures figures = ComputeSinglePlateFigures(
        CaseFor(row.plate), Limit(row.nbl, row.shattered), row.plugRule);
    EXPECT_FALSE(figures.aboveCeiling) << row.name;
    EXPECT_TRUE(figures.hole) << row.name;
    EXPECT_EQ(figures.energyDensity, row.energyDensity) << row.name;
    EXPECT_EQ(figures.energyDensityNormal, row.energyDensityNormal) << row.name;
    EXPECT_EQ(figures.exitAngleDeg, row.exitAngleDeg) << row.name;
    EXPECT_EQ(figures.plugWeightLb, row.plugWeightLb) << row.name;
    EXPECT_EQ(figures.plugVelocity, row.plugVelocity) << row.name;
    EXPECT_EQ(figures.projectileVelocity, row.projectileVelocity) << row.name;
  }
}

TEST(SinglePlateFigures, TurningAngleOfTheWorkedCase) {
  const SinglePlateFigures figures = ComputeSinglePlateFigures(
      CaseFor(kSixInch), Limit(1250, false), PlugRule::kFullDiameter);
  EXPECT_NEAR(figures.turningAngleDeg, 4.863, 0.0005);
}

TEST(SinglePlateFigures, StrikingAtTheLimitLeavesNoVelocity) {
  struct Row {
    float obliquityDeg;
    float exitAngleDeg;
  };
  // Up to 45 degrees the exit angle is 0; above it 2 OB - 90.
  const Row rows[] = {{20, 0}, {60, 30}, {80, 70}};
  for (const Row& row : rows) {
    Plate plate;
    plate.obliquityDeg = row.obliquityDeg;
    plate.velocity = 718;
    const SinglePlateFigures figures =
        ComputeSinglePlateFigures(CaseFor(plate), Limit(718, false), PlugRule::kFullDiameter);
    EXPECT_TRUE(figures.hole) << row.obliquityDeg;
    EXPECT_EQ(figures.exitAngleDeg, row.exitAngleDeg) << row.obliquityDeg;
    EXPECT_EQ(figures.plugVelocity, 0) << row.obliquityDeg;
    EXPECT_EQ(figures.projectileVelocity, 0) << row.obliquityDeg;
  }
}

TEST(SinglePlateFigures, NearlyNormalImpactUsesTheBasePlug) {
  Plate plate;
  plate.obliquityDeg = 0.005f;
  const SinglePlateFigures full =
      ComputeSinglePlateFigures(CaseFor(plate), Limit(718, false), PlugRule::kFullDiameter);
  EXPECT_EQ(full.exitAngleDeg, 0);
  EXPECT_EQ(full.plugWeightLb, 3.304f);  // 0.2833 x 1.65 x 1.5^2 x pi
  const SinglePlateFigures tapered =
      ComputeSinglePlateFigures(CaseFor(plate), Limit(718, false), PlugRule::kTaperedFace);
  EXPECT_EQ(tapered.plugWeightLb, 2.387f);  // the same over a 0.85-caliber face
}

TEST(SinglePlateFigures, CeilingAndHoleTests) {
  const Plate plate;
  EXPECT_FALSE(ComputeSinglePlateFigures(CaseFor(plate), Limit(3500, false),
                                         PlugRule::kFullDiameter).aboveCeiling);
  EXPECT_TRUE(ComputeSinglePlateFigures(CaseFor(plate), Limit(3501, false),
                                        PlugRule::kFullDiameter).aboveCeiling);
  EXPECT_TRUE(ComputeSinglePlateFigures(CaseFor(plate), Limit(1000, false),
                                        PlugRule::kFullDiameter).hole);
  EXPECT_FALSE(ComputeSinglePlateFigures(CaseFor(plate), Limit(1001, false),
                                         PlugRule::kFullDiameter).hole);
}

// Limits the model can give at extreme entries, where the collision as
// written has no value: every figure stays finite.
TEST(SinglePlateFigures, UndefinedCollisionsTakeTheirPhysicalLimit) {
  Plate oblique;
  oblique.obliquityDeg = 30;
  // No resistance: the path does not turn and the whole velocity remains.
  const SinglePlateFigures free =
      ComputeSinglePlateFigures(CaseFor(oblique), Limit(0, false), PlugRule::kFullDiameter);
  EXPECT_EQ(free.energyDensity, 0);
  EXPECT_EQ(free.exitAngleDeg, 30);
  EXPECT_EQ(free.turningAngleDeg, 0);
  // u = 1000, plug 3.304 / cos(30 degrees): the elastic split of 1000 ft/s.
  EXPECT_EQ(free.plugWeightLb, 3.815f);
  EXPECT_EQ(free.plugVelocity, 1546);
  EXPECT_EQ(free.projectileVelocity, 546);

  // A negative limit beyond the striking velocity leaves nothing to share.
  const SinglePlateFigures beyond = ComputeSinglePlateFigures(
      CaseFor(oblique), Limit(-1500, false), PlugRule::kFullDiameter);
  EXPECT_EQ(beyond.exitAngleDeg, 0);
  EXPECT_EQ(beyond.plugVelocity, 0);
  EXPECT_EQ(beyond.projectileVelocity, 0);

  // A plug too heavy for single precision: the plug stays, the projectile
  // rebounds.
  Plate dense;
  dense.densityLbPerIn3 = 1e38f;
  const SinglePlateFigures heavy =
      ComputeSinglePlateFigures(CaseFor(dense), Limit(718, false), PlugRule::kFullDiameter);
  EXPECT_EQ(heavy.plugVelocity, 0);
  EXPECT_EQ(heavy.projectileVelocity, -696);
}

TEST(SinglePlateFigures, ExitAngleNeverFailsNearFortyFiveDegrees) {
  for (float obliquityDeg = 44.99f; obliquityDeg <= 45.01f;
       obliquityDeg = std::nextafter(obliquityDeg, 90.0f)) {
    Plate plate;
    plate.obliquityDeg = obliquityDeg;
    plate.velocity = 718;
    const SinglePlateFigures figures =
        ComputeSinglePlateFigures(CaseFor(plate), Limit(718, false), PlugRule::kFullDiameter);
    ASSERT_TRUE(std::isfinite(figures.exitAngleDeg)) << obliquityDeg;
    ASSERT_TRUE(std::isfinite(figures.plugWeightLb)) << obliquityDeg;
  }
}

}  // namespace
