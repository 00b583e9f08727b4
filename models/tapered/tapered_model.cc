#include "models/tapered/tapered_model.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace nbl::detail {

namespace {

// Every constant of the model is single precision and enters the arithmetic
// as its float value, widened to double.

// Obliquities of 45 degrees and more are looked up just inside the last
// column pair, so that column c + 1 stays in the table.
constexpr double kLastColumnObliquityDeg = 45.0;
constexpr float kLastColumnObliquityCappedDeg = 44.99999f;
constexpr double kColumnStepDeg = 15.0;
constexpr int kColumns = 4;

// Thickness regions: the thin table below 0.1 caliber in steps of 0.025,
// the main table from 0.1 in steps of 0.05, and its 0.65-caliber row for
// every plate from 0.65 on.
constexpr float kThinRegionEndCal = 0.1f;
constexpr float kThinRowStepCal = 0.025f;
constexpr float kMainRowStepCal = 0.05f;
constexpr float kLastRowCal = 0.65f;
constexpr int kLastMainRow = 13;
// Below 0.025 caliber the squared limit per caliber at T/D 0 is 1.5 times
// its value at 0.025.
constexpr double kZeroThicknessRatio = static_cast<double>(1.5f);

// Velocity coefficient 1148.472 / (W/D^3)^0.6895 times the scale factor
// (1 - 0.04 LN(D / 3))^0.5, which is 1 for the 3-inch test projectile.
constexpr double kVelocityConstantFps = static_cast<double>(1148.472f);
constexpr double kWeightExponent = static_cast<double>(0.6895f);
constexpr double kReferenceDiameterIn = 3.0;
constexpr double kScaleSlope = static_cast<double>(0.04f);

// Shatter: a shattered projectile doubles the limit; the reference plate
// shatters the projectile at 1.1073 caliber times the shatter obliquity factor.
constexpr double kShatterMultiplier = 2.0;
constexpr double kStsShatterThicknessNormalCal = static_cast<double>(1.1073f);

// ENCS coefficients of thin plates. Rows: T/D 0, 0.025, 0.05, 0.075, 0.1
// calibers; columns: obliquity 0, 15, 30, 45 degrees; row after row. Row 0
// is never read (below 0.025 caliber the lookup extrapolates from row 1).
constexpr std::array<float, 20> kEncsThin = {
    -1,      -1,      -1,      -1,       // 0
    3.7925f, 3.1888f, 2.5852f, 2.2356f,  // 0.025
    2.6297f, 2.184f,  1.7383f, 1.4958f,  // 0.05
    2.1381f, 1.765f,  1.3918f, 1.2053f,  // 0.075
    1.8517f, 1.5285f, 1.2053f, 1.0439f,  // 0.1
};

// ENCS coefficients from 0.1 caliber on. Rows: T/D 0, 0.05, ..., 0.65
// calibers; columns: obliquity 0, 15, 30, 45 degrees; row after row. Rows 0
// and 1 are never read; the 0.1 row equals the last row of the thin table,
// so the regions meet without a step.
constexpr std::array<float, 56> kEncsMain = {
    -1,      -1,      -1,      -1,       // 0
    -1,      -1,      -1,      -1,       // 0.05
    1.8517f, 1.5285f, 1.2053f, 1.0439f,  // 0.1
    1.5373f, 1.2776f, 1.018f,  0.9073f,  // 0.15
    1.361f,  1.1522f, 0.9433f, 0.8734f,  // 0.2
    1.2457f, 1.085f,  0.9243f, 0.8841f,  // 0.25
    1.1645f, 1.0458f, 0.9271f, 0.9074f,  // 0.3
    1.1047f, 1.0274f, 0.9502f, 0.9502f,  // 0.35
    1.0611f, 1.0211f, 0.9811f, 0.9811f,  // 0.4
    1.0283f, 1.0103f, 0.9923f, 1.0164f,  // 0.45
    1.0041f, 0.999f,  0.9939f, 1.0508f,  // 0.5
    0.9886f, 0.9886f, 0.9886f, 1.072f,   // 0.55
    0.9842f, 0.9811f, 0.978f,  1.0893f,  // 0.6
    0.9804f, 0.9732f, 0.966f,  1.0843f,  // 0.65
};

// 1148.472 / (W/D^3)^0.6895 times the scale factor. When W/D^3 underflowed
// to 0 the first factor is infinite; a zero scale factor still means no
// resistance, so the coefficient is 0 rather than inf times 0.
float VelocityCoefficient(float weightPerDiameterCubed, float scaleFactor) {
  if (scaleFactor == 0) return 0;
  return static_cast<float>(
      kVelocityConstantFps /
      std::pow(static_cast<double>(weightPerDiameterCubed), kWeightExponent) *
      scaleFactor);
}

// lower + (upper - lower) weight, for squared limits, which are never
// negative. Once one of them has overflowed to +inf the plain formula gives
// +inf or NaN (inf - inf, inf times 0); the limit there lies beyond single
// range either way, so the result is +inf.
float Interpolate(float lower, float upper, float weight) {
  if (std::isinf(lower) || std::isinf(upper)) {
    return std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(lower + (static_cast<double>(upper) - lower) * weight);
}

// The square of the limit per caliber at a grid point: (ENCS k)^2 t.
float GridValue(float encs, float velocityCoefficient, float thicknessCal) {
  return static_cast<float>(
      std::pow(static_cast<double>(encs) * velocityCoefficient, 2.0) *
      thicknessCal);
}

// The table and row of one thickness, shared by both obliquity columns.
struct ThicknessCell {
  std::span<const float> table;
  bool thinRegion = false;
  bool lastRowRule = false;  // main region from 0.65 caliber on
  float rowStepCal = 0;
  float thicknessRow = 0;
  float thicknessWeight = 0;
};

ThicknessCell FindThicknessCell(const EncsTables& tables, float plateThicknessCal) {
  const double thicknessCal = plateThicknessCal;
  ThicknessCell cell;
  cell.thinRegion = thicknessCal < kThinRegionEndCal;
  cell.table = cell.thinRegion ? std::span<const float>(tables.thin)
                               : std::span<const float>(tables.main);
  cell.lastRowRule = !cell.thinRegion && thicknessCal >= kLastRowCal;
  cell.rowStepCal = cell.thinRegion ? kThinRowStepCal : kMainRowStepCal;
  const double rowStepCal = cell.rowStepCal;
  cell.thicknessRow = static_cast<float>(std::floor(thicknessCal / rowStepCal));
  cell.thicknessWeight = static_cast<float>(
      (thicknessCal - rowStepCal * cell.thicknessRow) / rowStepCal);
  return cell;
}

// The squared limit per caliber of obliquity column `column` at the plate's
// thickness.
float ColumnValue(const ThicknessCell& cell, int column,
                  float velocityCoefficient, float plateThicknessCal) {
  const auto encs = [&](int row) {
    return cell.table[static_cast<std::size_t>(kColumns * row + column)];
  };
  if (cell.lastRowRule) {
    return GridValue(encs(kLastMainRow), velocityCoefficient, plateThicknessCal);
  }
  const int row = static_cast<int>(cell.thicknessRow);
  assert(row >= 0 && row + 1 < static_cast<int>(cell.table.size()) / kColumns);
  if (cell.thinRegion && row == 0) {
    const float upperValue = GridValue(encs(1), velocityCoefficient, kThinRowStepCal);
    const float lowerValue =
        static_cast<float>(kZeroThicknessRatio * upperValue);
    return Interpolate(lowerValue, upperValue, cell.thicknessWeight);
  }
  const float lowerThickness =
      static_cast<float>(cell.thicknessRow * static_cast<double>(cell.rowStepCal));
  const float upperThickness =
      static_cast<float>(lowerThickness + static_cast<double>(cell.rowStepCal));
  const float lowerValue = GridValue(encs(row), velocityCoefficient, lowerThickness);
  const float upperValue =
      GridValue(encs(row + 1), velocityCoefficient, upperThickness);
  return Interpolate(lowerValue, upperValue, cell.thicknessWeight);
}

// Whether the plate shatters the projectile under the user's rule, recorded
// in the result; equality counts as shattered.
bool MarkShatter(const ImpactCase& impact, LimitResult& result) {
  const bool shattered = impact.plateThicknessCal >= impact.shatterThicknessCal;
  RecordShatter(result, shattered);
  return shattered;
}

}  // namespace

// The size scaling (1 - 0.04 LN(D / 3))^0.5. The radicand turns negative
// above D = 3 e^25 inches (about 2.2e11), where the square root has no real
// value. It falls to 0 as D approaches that bound, so the scaling is held at
// its limit 0 beyond it: such a projectile meets no resistance in the model
// (velocity coefficient and limits 0) instead of a NaN limit.
float TaperedScaleFactor(float projectileDiameterIn) {
  const double radicand =
      1.0 - std::log(projectileDiameterIn / kReferenceDiameterIn) * kScaleSlope;
  if (radicand <= 0.0) return 0;
  return static_cast<float>(std::pow(radicand, 0.5));
}

EncsTables BuildEncsTables() {
  EncsTables tables;
  tables.thin = kEncsThin;
  tables.main = kEncsMain;
  return tables;
}

TaperedRunValues PrepareTaperedRun(const ImpactCase& impact) {
  TaperedRunValues run;
  run.tableObliquity = impact.obliquityDeg >= kLastColumnObliquityDeg
                           ? kLastColumnObliquityCappedDeg
                           : impact.obliquityDeg;
  run.scaleFactor = TaperedScaleFactor(impact.projectileDiameterIn);
  run.velocityCoefficient =
      VelocityCoefficient(impact.weightPerDiameterCubed, run.scaleFactor);
  return run;
}

float LookupSquaredLimit(const EncsTables& tables, const TaperedRunValues& run,
                         float plateThicknessCal) {
  assert(plateThicknessCal > 0);
  assert(run.tableObliquity >= 0 && run.tableObliquity < 45);
  const double tableObliquity = run.tableObliquity;
  const float obliquityColumn =
      static_cast<float>(std::floor(tableObliquity / kColumnStepDeg));
  const float obliquityWeight = static_cast<float>(
      (tableObliquity - kColumnStepDeg * obliquityColumn) / kColumnStepDeg);
  const ThicknessCell cell = FindThicknessCell(tables, plateThicknessCal);
  const int column = static_cast<int>(obliquityColumn);
  const float lowerColumnValue =
      ColumnValue(cell, column, run.velocityCoefficient, plateThicknessCal);
  const float upperColumnValue =
      ColumnValue(cell, column + 1, run.velocityCoefficient, plateThicknessCal);
  return Interpolate(lowerColumnValue, upperColumnValue, obliquityWeight);
}

void EvaluateTaperedPlate(const EncsTables& tables, const TaperedRunValues& run,
                          const ImpactCase& impact, LimitResult& result) {
  const double thicknessCal = impact.plateThicknessCal;
  const bool shattered = MarkShatter(impact, result);
  const float squaredLimitPerCaliber =
      LookupSquaredLimit(tables, run, impact.plateThicknessCal);
  float nblActualRaw = static_cast<float>(
      std::pow(thicknessCal * squaredLimitPerCaliber, 0.5) * impact.plateQuality /
      impact.cosObliquity);
  float nblStsRaw = static_cast<float>(
      std::pow(thicknessCal * squaredLimitPerCaliber, 0.5) / impact.cosObliquity);
  if (shattered) {
    nblActualRaw = static_cast<float>(kShatterMultiplier * nblActualRaw);
  }
  result.nblActual = static_cast<float>(std::floor(nblActualRaw + 0.5));

  // The reference plate's shatter thickness at obliquity is not rounded as
  // the user's value is; its rounding sum is stored before INT.
  const float stsShatterThickness = static_cast<float>(
      kStsShatterThicknessNormalCal * impact.shatterObliquityFactor);
  if (thicknessCal >= stsShatterThickness) {
    result.stsDefaultShattered = 1;
    nblStsRaw = static_cast<float>(kShatterMultiplier * nblStsRaw);
  }
  const float stsRoundingSum = static_cast<float>(nblStsRaw + 0.5);
  result.nblStsDefault = static_cast<float>(std::floor(stsRoundingSum));
}

}  // namespace nbl::detail
