// The values derived from the entries: the shatter thickness at the
// obliquity, the obliquity's functions, the weight ratio and the next
// plate of a multi-plate run.
#include "core/derived_values.h"

#include <gtest/gtest.h>

#include "models/records/impact_case.h"

using namespace nbl::detail;

namespace {

// Table-driven checks that fill an ImpactCase by hand, run the derivation steps on it and compare
// the stored floats, mostly for exact equality. The obliquity values are computed before the
// shatter values, since the shatter factor belongs to the obliquity capped at 60 degrees. The
// thickness advance is tested apart from these, on a plate, a step and a final thickness.
struct ShatterCase {
  const char* name;
  float obliquityDeg;
  float shatterNormalCal;
  double scale;
  float expectedCal;
  float expectedIn;
};

// Inches come from the unrounded calibers: at 20 degrees 0.8 x 0.91667 = 0.73333 is kept as 0.733,
// yet times 3 gives 2.2, not 2.199. The scale rounds the calibers alone; inches stay in
// thousandths, so the tapered 3.3219 reads 3.322.
TEST(DerivedValues, ShatterThicknessAtObliquity) {
  const ShatterCase cases[] = {
      {"full flat, right angles", 0, 0.8f, 1000, 0.8f, 2.4f},
      {"full flat, 30 degrees", 30, 0.8f, 1000, 0.7f, 2.1f},
      // The factor is 0.7499998 and the raw 0.59999985 rounds up.
      {"full flat, 60 degrees", 60, 0.8f, 1000, 0.6f, 1.8f},
      {"full flat, 80 degrees", 80, 0.8f, 1000, 0.6f, 1.8f},
      {"full flat, 20 degrees", 20, 0.8f, 1000, 0.733f, 2.2f},
      {"tapered, right angles", 0, 1.1073f, 10000, 1.1073f, 3.322f},
      {"tapered, 60 degrees", 60, 1.1073f, 10000, 0.8305f, 2.491f},
  };
  for (const ShatterCase& row : cases) {
    ImpactCase impact;
    impact.projectileDiameterIn = 3;
    impact.obliquityDeg = row.obliquityDeg;
    impact.shatterThicknessNormalCal = row.shatterNormalCal;
    ComputeObliquityValues(impact);
    ComputeShatterValues(impact, row.scale);
    EXPECT_EQ(impact.shatterThicknessCal, row.expectedCal) << row.name;
    EXPECT_EQ(impact.shatterThicknessIn, row.expectedIn) << row.name;
  }
}

// At 70 degrees the cap touches the shatter angle alone: the cosine is still that of 70 degrees,
// 0.342, not the 0.5 of 60.
TEST(DerivedValues, ObliquityValuesAndWeightRatio) {
  ImpactCase impact;
  impact.obliquityDeg = 70;
  ComputeObliquityValues(impact);
  EXPECT_EQ(impact.shatterObliquityDeg, 60);
  EXPECT_EQ(impact.obliquityRad, static_cast<float>(70 * 3.141592654 / 180));
  EXPECT_FLOAT_EQ(impact.cosObliquity, 0.34202015f);
  EXPECT_FLOAT_EQ(impact.cosObliquitySquared, 0.11697778f);
  ComputeShatterValues(impact, 1000);
  EXPECT_EQ(impact.shatterObliquityFactor, 0.7499998f);

  impact.projectileDiameterIn = 3;
  impact.projectileWeightLb = 13;
  ComputeWeightPerDiameterCubed(impact);
  // 13 / 3^3 = 13 / 27.
  EXPECT_EQ(impact.weightPerDiameterCubed, 0.4814815f);
}

struct AdvanceCase {
  float fromCal;
  float stepCal;
  float finalCal;
  float toCal;
  float toIn;  // with a 3-inch diameter
};

// Exact comparison matters here, because a bare float sum may miss the nearest float to the
// decimal. Inches follow the thickness after it is set back: 0.8 + 0.3 ends at 1.0 caliber and so
// 3.0 inches, not 3.3.
TEST(AdvanceThickness, RoundsToAThousandthAndStopsAtTheFinalThickness) {
  const AdvanceCase cases[] = {
      {0.5f, 0.3f, 1.0f, 0.8f, 2.4f},
      {0.8f, 0.3f, 1.0f, 1.0f, 3.0f},  // 1.1 is set back to the final 1.0
      {0.8f, 0.3f, 1.1f, 1.1f, 3.3f},
      {0.0f, 0.001f, 6.0f, 0.001f, 0.003f},
      {2.0f, 0.001f, 6.0f, 2.001f, 6.003f},
      {0.333f, 0.333f, 6.0f, 0.666f, 1.998f},
  };
  for (const AdvanceCase& row : cases) {
    ImpactCase impact;
    impact.projectileDiameterIn = 3;
    impact.plateThicknessCal = row.fromCal;
    impact.thicknessStepCal = row.stepCal;
    impact.finalThicknessCal = row.finalCal;
    AdvanceThickness(impact);
    EXPECT_EQ(impact.plateThicknessCal, row.toCal) << row.fromCal << " + " << row.stepCal;
    EXPECT_EQ(impact.plateThicknessIn, row.toIn) << row.fromCal << " + " << row.stepCal;
  }
}

}  // namespace
