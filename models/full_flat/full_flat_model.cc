#include "models/full_flat/full_flat_model.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace nbl::detail {

namespace {

// Every constant enters the arithmetic as the value the model gives it:
// most are single precision (their float value, widened), the fan-intercept
// and thin-curve constants marked "double" are double precision.

// Scale factor 1 - LN(D / 3) * 0.45: 1 for the 3-inch reference projectile.
constexpr double kReferenceDiameterIn = 3.0;
constexpr double kScaleSlope = static_cast<double>(0.45f);

// Limit at 0.55 caliber, right angles, QA 1, D 3 inches, W/D^3 0.381145.
constexpr double kReferenceLimitFps = static_cast<double>(907.017f);
constexpr double kReferenceWeightPerDiameterCubed = static_cast<double>(0.381145f);

// Obliquity term (1 + 0.00433 OB) / COS(OB), and the divisor
// 0.00335 OB + 0.799 above 60 degrees (1 at 60, 1.067 at 80).
constexpr double kObliquitySlope = static_cast<double>(0.00433f);
constexpr double kSteepObliquityDeg = 60.0;
constexpr double kSteepDivisorSlope = static_cast<double>(0.00335f);
constexpr double kSteepDivisorOffset = static_cast<double>(0.799f);

// Thickness factor: knee at 0.55 caliber, straight line (T/D + 0.075) / 0.625
// above it, fan intercept b = 0.67417813 - 0.035301495 OBc^0.720400791 below.
constexpr double kKneeCal = static_cast<double>(0.55f);
constexpr double kStraightOffsetCal = static_cast<double>(0.075f);
constexpr double kStraightSpanCal = static_cast<double>(0.625f);
constexpr double kFanInterceptExponent = 0.720400791;      // double
constexpr double kFanInterceptSlope = -0.035301495;        // double
constexpr double kFanInterceptAtNormal = 0.67417813;       // double

// The fan line gives way to the thin-plate curve where it meets the switch
// line T/D = 0.1671123 F; the curve is ya (T/D / ys)^(1 / 5.8761144).
constexpr double kSwitchSlope = static_cast<double>(0.1671123f);
constexpr double kThinCurveScaleCal = static_cast<double>(0.6884599f);
constexpr double kThinCurveExponentDivisor = 5.8761144;    // double

// Correction lookup: plates strictly between 0.1 and 0.55 caliber, rows
// 0.05 caliber apart from 0.10, columns 15 degrees apart, obliquities of 60
// degrees and more read as 59.9999 so that column j + 1 stays in the table.
constexpr double kCorrectionMinCal = static_cast<double>(0.1f);
constexpr double kCorrectionMaxCal = static_cast<double>(0.55f);
constexpr double kCorrectionRowStepCal = static_cast<double>(0.05f);
constexpr double kCorrectionRowOffset = -2.0;
constexpr double kCorrectionColumnStepDeg = 15.0;
constexpr double kCorrectionObliquityCapDeg = 60.0;
constexpr float kCorrectionObliquityCappedDeg = 59.9999f;
constexpr int kCorrectionColumns = 5;

// Shatter: a shattered projectile doubles the limit; the reference plate
// shatters the projectile at 0.8 caliber times the shatter obliquity factor.
constexpr double kShatterMultiplier = 2.0;
constexpr double kStsShatterThicknessNormalCal = static_cast<double>(0.8f);

// Fraction by which the NBL is reduced. Rows: T/D 0.10, 0.15, ..., 0.55
// calibers; columns: obliquity 0, 15, 30, 45, 60 degrees; row after row.
// The first and last rows and the 0-degree column are zero, so the
// correction fades out at both thickness ends and at right angles.
constexpr std::array<float, 50> kCorrectionFractions = {
    0, 0,      0,      0,      0,       // 0.10
    0, 0,      0,      0,      0.047f,  // 0.15
    0, 0,      0,      0.035f, 0.086f,  // 0.20
    0, 0,      0.01f,  0.044f, 0.085f,  // 0.25
    0, 0,      0.021f, 0.051f, 0.085f,  // 0.30
    0, 0.006f, 0.023f, 0.045f, 0.068f,  // 0.35
    0, 0.012f, 0.024f, 0.038f, 0.052f,  // 0.40
    0, 0.01f,  0.02f,  0.03f,  0.035f,  // 0.45
    0, 0.009f, 0.013f, 0.015f, 0.018f,  // 0.50
    0, 0,      0,      0,      0,       // 0.55
};

FullFlatFanLine FanLineAt(float shatterObliquityDeg) {
  FullFlatFanLine fan;
  // OBc^0.720400791 is 0 at right angles: pow(0, positive) is 0.
  fan.interceptFactor = static_cast<float>(
      std::pow(static_cast<double>(shatterObliquityDeg), kFanInterceptExponent) *
          kFanInterceptSlope +
      kFanInterceptAtNormal);
  fan.risingFactor = static_cast<float>(1.0 - fan.interceptFactor);
  fan.calibersPerFactor = static_cast<float>(kKneeCal / fan.risingFactor);
  fan.zeroFactorCal = static_cast<float>(kKneeCal - fan.calibersPerFactor);
  fan.switchFactor = static_cast<float>(
      fan.zeroFactorCal / (kSwitchSlope - fan.calibersPerFactor));
  fan.switchCal = static_cast<float>(fan.switchFactor * kSwitchSlope);
  return fan;
}

// The thin-plate curve through the switch point, in the model's stored
// steps: F = k e1 with e1 = EXP(LN(T/D / 0.6884599) / 5.8761144) and
// k = ya / EXP(LN(ys / 0.6884599) / 5.8761144). ThinCurveScale gives k,
// which depends on the obliquity alone; only used with ys > 0.
float ThinCurveScale(const FullFlatFanLine& fan) {
  const float switchExponent = static_cast<float>(
      std::log(fan.switchCal / kThinCurveScaleCal) /
      kThinCurveExponentDivisor);
  const float switchPower = static_cast<float>(std::exp(switchExponent));
  return static_cast<float>(fan.switchFactor / switchPower);
}

float ThinPlateFactor(float plateThicknessCal, float curveScale) {
  const float plateExponent = static_cast<float>(
      std::log(plateThicknessCal / kThinCurveScaleCal) /
      kThinCurveExponentDivisor);
  const float platePower = static_cast<float>(std::exp(plateExponent));
  return static_cast<float>(curveScale * static_cast<double>(platePower));
}

// Reference limit L = 907.017 G Q K at 0.55 caliber. G and Q leave single
// range only for inputs far beyond any real projectile or plate: G is
// infinite when W/D^3 underflows and 0 when it overflows; Q = QA S reaches
// 0 or infinity only when QA sits at the very ends of single range. Where
// such a zero meets such an infinity the product has no value (NaN); the
// weight term decides then, because it belongs to the projectile and both
// limits share it: an infinite G gives an infinite L with the sign of Q (of
// S), a zero G gives 0.
float ReferenceLimit(float weightTerm, float qualityScale, float obliquityTerm) {
  if (std::isinf(weightTerm) && qualityScale == 0) {
    return std::copysign(std::numeric_limits<float>::infinity(), qualityScale);
  }
  if (weightTerm == 0 && std::isinf(qualityScale)) return 0;
  return static_cast<float>(kReferenceLimitFps * weightTerm * qualityScale *
                            obliquityTerm);
}

// Whether the plate shatters the projectile under the user's rule, recorded
// in the result; equality counts as shattered.
bool MarkShatter(const ImpactCase& impact, LimitResult& result) {
  const bool shattered = impact.plateThicknessCal >= impact.shatterThicknessCal;
  RecordShatter(result, shattered);
  return shattered;
}

// The limit at 0.55 caliber, L = 907.017 G Q K: the same for every plate.
float LimitAtKnee(const ImpactCase& impact) {
  const double obliquityDeg = impact.obliquityDeg;
  const float scaleFactor = FullFlatScaleFactor(impact.projectileDiameterIn);
  const float weightTerm = static_cast<float>(
      1.0 * kReferenceWeightPerDiameterCubed / impact.weightPerDiameterCubed);
  const float qualityScale =
      static_cast<float>(impact.plateQuality * static_cast<double>(scaleFactor));
  const float obliquityTerm = static_cast<float>(
      (kObliquitySlope * obliquityDeg + 1.0) / impact.cosObliquity);
  return ReferenceLimit(weightTerm, qualityScale, obliquityTerm);
}

// The obliquity column of the correction lookup and the fraction of the
// way to the next one. Requires: 0 <= obliquityDeg <= 80.
struct CorrectionColumn {
  float column = 0;
  float obliquityFraction = 0;
};

CorrectionColumn CorrectionColumnAt(float obliquityDeg) {
  assert(obliquityDeg >= 0);
  const float tableObliquityDeg = obliquityDeg >= kCorrectionObliquityCapDeg
                                      ? kCorrectionObliquityCappedDeg
                                      : obliquityDeg;
  const float column = static_cast<float>(
      std::floor(tableObliquityDeg / kCorrectionColumnStepDeg));
  const float obliquityFraction = static_cast<float>(
      (tableObliquityDeg - kCorrectionColumnStepDeg * column) /
      kCorrectionColumnStepDeg);
  return {column, obliquityFraction};
}

// The reference plate's shatter thickness: 0.8 caliber at obliquity, not
// rounded to 0.001 as the user's value is.
float StsShatterThicknessCal(const ImpactCase& impact) {
  return static_cast<float>(kStsShatterThicknessNormalCal * impact.shatterObliquityFactor);
}

// The values of the shot and obliquity alone, each formed where a plate
// first needs it, as one plate evaluated alone forms them: a plate from
// 0.55 caliber up never forms the fan line.
class ShotValuesOnDemand {
 public:
  explicit ShotValuesOnDemand(const ImpactCase& impact) : impact_(impact) {}
  [[nodiscard]] float LimitAtKnee() const { return detail::LimitAtKnee(impact_); }
  [[nodiscard]] FullFlatFanLine Fan() const { return FanLineAt(impact_.shatterObliquityDeg); }
  [[nodiscard]] float ThinCurveScale(const FullFlatFanLine& fan) const {
    return detail::ThinCurveScale(fan);
  }
  [[nodiscard]] CorrectionColumn Correction() const {
    return CorrectionColumnAt(impact_.obliquityDeg);
  }
  [[nodiscard]] float StsShatterThicknessCal() const {
    return detail::StsShatterThicknessCal(impact_);
  }

 private:
  const ImpactCase& impact_;
};

// The same values formed once for many plates of one shot.
class PreparedShotValues {
 public:
  explicit PreparedShotValues(const FullFlatShotValues& values) : values_(values) {}
  [[nodiscard]] float LimitAtKnee() const { return values_.limitAtKnee; }
  [[nodiscard]] const FullFlatFanLine& Fan() const { return values_.fan; }
  [[nodiscard]] float ThinCurveScale(const FullFlatFanLine& /*fan*/) const {
    return values_.thinCurveScale;
  }
  [[nodiscard]] CorrectionColumn Correction() const {
    return {values_.correctionColumn, values_.correctionObliquityFraction};
  }
  [[nodiscard]] float StsShatterThicknessCal() const { return values_.stsShatterThicknessCal; }

 private:
  const FullFlatShotValues& values_;
};

template <typename ShotValues>
float ThicknessFactorOf(float plateThicknessCal, const ShotValues& shot) {
  assert(plateThicknessCal > 0);
  const double thicknessCal = plateThicknessCal;
  if (thicknessCal >= kKneeCal) {
    return static_cast<float>((thicknessCal + kStraightOffsetCal) /
                              kStraightSpanCal);
  }
  const auto& fan = shot.Fan();
  const float fanFactor = static_cast<float>(
      (thicknessCal - fan.zeroFactorCal) / fan.calibersPerFactor);
  // From 60 degrees on the switch factor is 0 and the curve never applies.
  if (!(fanFactor < fan.switchFactor)) return fanFactor;
  return ThinPlateFactor(plateThicknessCal, shot.ThinCurveScale(fan));
}

template <typename ShotValues>
float CorrectionOf(const CorrectionTable& table, float plateThicknessCal,
                   const ShotValues& shot) {
  const double thicknessCal = plateThicknessCal;
  if (!(thicknessCal > kCorrectionMinCal && thicknessCal < kCorrectionMaxCal)) {
    return 0;
  }
  const CorrectionColumn at = shot.Correction();
  const float rowFromZero =
      static_cast<float>(std::floor(thicknessCal / kCorrectionRowStepCal));
  const float thicknessFraction = static_cast<float>(
      (thicknessCal - kCorrectionRowStepCal * rowFromZero) /
      kCorrectionRowStepCal);
  const float row = static_cast<float>(rowFromZero + kCorrectionRowOffset);
  const float lower = InterpolateColumn(table, row, at.column, thicknessFraction);
  const float upper = InterpolateColumn(
      table, row, static_cast<float>(at.column + 1.0), thicknessFraction);
  return static_cast<float>((upper - lower) * static_cast<double>(at.obliquityFraction) +
                            lower);
}

// The limit before shatter doubling: L F, divided above 60 degrees, less
// the table correction.
template <typename ShotValues>
float UnshatteredLimit(const CorrectionTable& table, const ShotValues& shot,
                       const ImpactCase& impact) {
  const double obliquityDeg = impact.obliquityDeg;
  const float limitAtKnee = shot.LimitAtKnee();
  const float thicknessFactor = ThicknessFactorOf(impact.plateThicknessCal, shot);
  float nbl = static_cast<float>(static_cast<double>(limitAtKnee) * thicknessFactor);
  if (obliquityDeg > kSteepObliquityDeg) {
    nbl = static_cast<float>(
        nbl / (obliquityDeg * kSteepDivisorSlope + kSteepDivisorOffset));
  }
  const float correction = CorrectionOf(table, impact.plateThicknessCal, shot);
  return static_cast<float>((1.0 - correction) * nbl);
}

template <typename ShotValues>
void EvaluatePlateWith(const CorrectionTable& table, const ShotValues& shot,
                       const ImpactCase& impact, LimitResult& result) {
  assert(impact.plateThicknessCal > 0);
  const bool shattered = MarkShatter(impact, result);
  const float nbl = UnshatteredLimit(table, shot, impact);

  float nblActualRaw = nbl;
  if (shattered) {
    nblActualRaw = static_cast<float>(kShatterMultiplier * nblActualRaw);
  }

  // The reference plate: QA taken out again, and its own shatter thickness.
  float nblStsRaw = static_cast<float>(nbl / static_cast<double>(impact.plateQuality));
  if (impact.plateThicknessCal >= shot.StsShatterThicknessCal()) {
    result.stsDefaultShattered = 1;
    nblStsRaw = static_cast<float>(nblStsRaw * kShatterMultiplier);
  }

  // The two limits round differently: the reference sum is stored in single
  // precision before INT, the actual one is not.
  const float stsRoundingSum = static_cast<float>(nblStsRaw + 0.5);
  result.nblStsDefault = static_cast<float>(std::floor(stsRoundingSum));
  result.nblActual = static_cast<float>(std::floor(nblActualRaw + 0.5));
}

}  // namespace

float FullFlatScaleFactor(float projectileDiameterIn) {
  return static_cast<float>(
      1.0 - std::log(projectileDiameterIn / kReferenceDiameterIn) * kScaleSlope);
}

CorrectionTable BuildCorrectionTable() {
  CorrectionTable table;
  table.fraction = kCorrectionFractions;
  return table;
}

void EvaluateFullFlatPlate(const CorrectionTable& table,
                           const ImpactCase& impact, LimitResult& result) {
  EvaluatePlateWith(table, ShotValuesOnDemand(impact), impact, result);
}

FullFlatShotValues PrepareFullFlatShot(const ImpactCase& impact) {
  FullFlatShotValues values;
  values.limitAtKnee = LimitAtKnee(impact);
  values.fan = FanLineAt(impact.shatterObliquityDeg);
  // The curve is reached only where the switch point lies above 0.
  values.thinCurveScale = values.fan.switchCal > 0 ? ThinCurveScale(values.fan) : 0;
  const CorrectionColumn at = CorrectionColumnAt(impact.obliquityDeg);
  values.correctionColumn = at.column;
  values.correctionObliquityFraction = at.obliquityFraction;
  values.stsShatterThicknessCal = StsShatterThicknessCal(impact);
  return values;
}

void EvaluateFullFlatPlate(const CorrectionTable& table, const FullFlatShotValues& shot,
                           const ImpactCase& impact, LimitResult& result) {
  EvaluatePlateWith(table, PreparedShotValues(shot), impact, result);
}

float ThicknessFactor(float plateThicknessCal, float shatterObliquityDeg) {
  ImpactCase impact;
  impact.shatterObliquityDeg = shatterObliquityDeg;
  return ThicknessFactorOf(plateThicknessCal, ShotValuesOnDemand(impact));
}

float LookupCorrection(const CorrectionTable& table, float plateThicknessCal,
                       float obliquityDeg) {
  assert(obliquityDeg >= 0);
  ImpactCase impact;
  impact.obliquityDeg = obliquityDeg;
  return CorrectionOf(table, plateThicknessCal, ShotValuesOnDemand(impact));
}

float InterpolateColumn(const CorrectionTable& table, float row, float column,
                        float thicknessFraction) {
  assert(row >= 0 && row <= 8 && column >= 0 && column < kCorrectionColumns);
  const int rowIndex = static_cast<int>(row);
  const int columnIndex = static_cast<int>(column);
  const auto element = [&](int r) {
    return static_cast<double>(
        table.fraction[static_cast<std::size_t>(kCorrectionColumns * r + columnIndex)]);
  };
  const double lower = element(rowIndex);
  const double upper = element(rowIndex + 1);
  return static_cast<float>((upper - lower) * thicknessFraction + lower);
}

}  // namespace nbl::detail
