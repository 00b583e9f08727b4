// The ballistic model of corvane: the Navy Ballistic Limit of a steel AP shot
// whose nose is flat across its full width, as a chain of closed-form factors
// around the plate of 0.55 caliber (size, weight, quality, obliquity and a
// thickness factor), less a small tabled correction for oblique plates
// between 0.10 and 0.55 caliber, doubled when the projectile shatters. The
// driver builds the table once at start-up and calls EvaluateFullFlatPlate
// once per plate. It writes no text and does no I/O. Limits are in
// feet/second, thicknesses in calibers, angles in degrees; every value it
// keeps is single precision, each step evaluated in double and stored.
#pragma once

#include <array>

#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

namespace nbl::detail {

// The data the model was fitted to, as its author states them; outside
// them it extrapolates. Units of the model's inputs.
// 20 mm (0.7874-inch) shot of 0.4343 lb against a modern construction steel.
inline constexpr float kFullFlatDataDiameterMinIn = 0.7874f;
// WWII 3-inch flat-nose shot of 10 to 15 lb against STS.
inline constexpr float kFullFlatDataDiameterMaxIn = 3;
// The WWII STS tests went up to 60 degrees; 60 to 80 are extrapolated.
inline constexpr float kFullFlatDataObliquityMaxDeg = 60;
// Weight per diameter cubed W/D^3, pounds per cubic inch: from the 10-lb
// 3-inch shot (10 / 27) to the 20 mm shot, "much heavier for its size"
// (0.4343 / 0.7874^3), each formed from the stored inputs as the model
// forms W/D^3.
inline constexpr float kFullFlatDataWeightPerDiameterCubedMin =
    static_cast<float>(double{10.0f} / (3.0 * 3.0 * 3.0));
inline constexpr float kFullFlatDataWeightPerDiameterCubedMax = static_cast<float>(
    double{0.4343f} / (double{0.7874f} * double{0.7874f} * double{0.7874f}));

// Correction fractions: 10 thickness rows (T/D 0.10 + 0.05 i) by 5 obliquity
// columns (15 j degrees), element 5 i + j.
struct CorrectionTable {
  std::array<float, 50> fraction{};
};

// The correction table, for the life of the program.
[[nodiscard]] CorrectionTable BuildCorrectionTable();

// Evaluates the plate impact.plateThicknessCal and updates result in place:
// rewrites nblActual, nblStsDefault and shattered; sets stsDefaultShattered
// to 1 when the reference plate shatters the projectile (never back to 0);
// moves shatterNotice from 0 to 1 at a shattered plate and leaves it
// otherwise. Reads D, QA, OB, T/D and the values derived from them by the
// input sequence. The limits are not capped; for diameters above about
// 27.68 inches they are negative. Extreme inputs give +inf or -inf, never NaN.
// Requires: impact.plateThicknessCal > 0; 0 <= obliquityDeg <= 80.
void EvaluateFullFlatPlate(const CorrectionTable& table,
                           const ImpactCase& impact, LimitResult& result);

// The fan line of one obliquity below 0.55 caliber, F = (T/D - c) / d, and
// the point where it meets the switch line.
struct FullFlatFanLine {
  float interceptFactor = 0;   // b, F at zero thickness
  float risingFactor = 0;      // e = 1 - b, rise of F up to 0.55 caliber
  float calibersPerFactor = 0; // d = 0.55 / e
  float zeroFactorCal = 0;     // c = 0.55 - d, T/D where the line reaches 0
  float switchFactor = 0;      // ya, F at the switch point
  float switchCal = 0;         // ys, T/D at the switch point
};

// What the model derives from the shot and its obliquity alone, the same
// for every plate: formed once, it spares many plates of one shot the
// logarithms and powers that EvaluateFullFlatPlate forms for each.
struct FullFlatShotValues {
  float limitAtKnee = 0;  // L at 0.55 caliber
  FullFlatFanLine fan;    // at the capped obliquity
  float thinCurveScale = 0;  // k of the thin-plate curve; 0 where none applies
  float correctionColumn = 0;             // obliquity column of the lookup
  float correctionObliquityFraction = 0;  // of the way to the next column
  float stsShatterThicknessCal = 0;       // the reference plate's, unrounded
};

// The values above for a case as EvaluateFullFlatPlate reads it.
[[nodiscard]] FullFlatShotValues PrepareFullFlatShot(const ImpactCase& impact);

// EvaluateFullFlatPlate with the shot's values from PrepareFullFlatShot
// of a case that differs from `impact` in its plate alone: every value
// the same, bit for bit.
void EvaluateFullFlatPlate(const CorrectionTable& table, const FullFlatShotValues& shot,
                           const ImpactCase& impact, LimitResult& result);

// The size scale factor 1 - LN(D / 3) x 0.45, stored: 1 for the 3-inch
// reference projectile, larger for smaller ones, 0 at about 27.68 inches
// and negative above, where it turns every limit negative.
// Requires: projectileDiameterIn > 0.
[[nodiscard]] float FullFlatScaleFactor(float projectileDiameterIn);

// Internal steps, exposed for tests:

// The factor by which the limit at 0.55 caliber is multiplied for a plate of
// plateThicknessCal calibers at the capped obliquity shatterObliquityDeg:
// a straight line from 0.55 caliber up, a fan of lines below it, and a
// power curve that reaches 0 at zero thickness for very thin plates.
// Requires: plateThicknessCal > 0; 0 <= shatterObliquityDeg <= 60.
[[nodiscard]] float ThicknessFactor(float plateThicknessCal,
                                    float shatterObliquityDeg);

// The fraction by which the limit is reduced, interpolated bilinearly in the
// table; 0 unless 0.1 < plateThicknessCal < 0.55. Obliquities of 60 degrees
// and more read the 60-degree column. Requires: 0 <= obliquityDeg <= 80.
[[nodiscard]] float LookupCorrection(const CorrectionTable& table,
                                     float plateThicknessCal,
                                     float obliquityDeg);

// The value of obliquity column `column` a fraction thicknessFraction of the
// way from thickness row `row` to row + 1. Row and column are whole numbers.
// Requires: 0 <= row <= 8; 0 <= column <= 4.
[[nodiscard]] float InterpolateColumn(const CorrectionTable& table, float row,
                                      float column, float thicknessFraction);

}  // namespace nbl::detail
