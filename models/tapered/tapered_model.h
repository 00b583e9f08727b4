// The ballistic model of tessary: the Navy Ballistic Limit of a tapered
// flat-nose steel AP shot (a truncated cone with a flat face 0.85 caliber
// wide), read from two tables of the ENCS coefficient over plate thickness
// and obliquity and scaled to the projectile by a velocity coefficient. The
// driver builds the tables once at start-up, prepares the run values once
// per run and evaluates each plate. It writes no text and does no I/O.
// Limits are in feet/second, thicknesses in calibers, angles in degrees;
// every value it keeps is single precision, each step evaluated in double.
#pragma once

#include <array>

#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

namespace nbl::detail {

// The data the model was fitted to, as its author states them: one 13-lb,
// 3-inch tapered flat-nose AP shot; everything else is extrapolated.
// Units of the model's inputs.
inline constexpr float kTaperedDataDiameterIn = 3;
// The 13-lb, 3-inch shot's weight per diameter cubed, pounds per cubic
// inch, stored as the model stores W/D^3.
inline constexpr float kTaperedDataWeightPerDiameterCubed = static_cast<float>(13.0 / 27.0);
// Plates of 0.6 to 2 inches on 3 inches: 0.2 to 0.67 caliber.
inline constexpr float kTaperedDataPlateMinCal = 0.2f;
inline constexpr float kTaperedDataPlateMaxCal = 0.67f;
// Right angles to 75 degrees; 75 to 80 are extrapolated.
inline constexpr float kTaperedDataObliquityMaxDeg = 75;

// ENCS coefficients, row r, column c at element 4 r + c; columns are
// obliquity 0, 15, 30 and 45 degrees. `thin` has rows T/D 0.025 r (r 0 to
// 4), `main` rows T/D 0.05 r (r 0 to 13). Rows the lookup never reads hold -1.
struct EncsTables {
  std::array<float, 20> thin{};
  std::array<float, 56> main{};
};

// The values of one run that every plate of it shares.
struct TaperedRunValues {
  float tableObliquity = 0;       // degrees, OB looked up as at most 44.99999
  float scaleFactor = 0;          // size scaling, 1 for a 3-inch projectile
  float velocityCoefficient = 0;  // feet/second
};

// Both ENCS tables, for the life of the program.
[[nodiscard]] EncsTables BuildEncsTables();

// The size scaling (1 - 0.04 LN(D / 3))^0.5, stored: 1 for the 3-inch
// test projectile, falling to 0 at D = 3 e^25 inches (about 2.2e11) and
// held at 0 beyond, where the root has no real value.
// Requires: projectileDiameterIn > 0.
[[nodiscard]] float TaperedScaleFactor(float projectileDiameterIn);

// The run values from D, OB and W/D^3 of a finished input sequence. A
// diameter above 3 e^25 inches, past which the size scaling has no real
// value, gets a scale factor of 0 and so a velocity coefficient of 0.
// Requires: projectileDiameterIn > 0; weightPerDiameterCubed >= 0.
[[nodiscard]] TaperedRunValues PrepareTaperedRun(const ImpactCase& impact);

// The squared limit per caliber E at plateThicknessCal, interpolated in the
// tables between thickness rows and obliquity columns; the 0.65-caliber row
// serves every thicker plate. +inf when the velocity coefficient is so large
// that the squares leave single range. Requires: plateThicknessCal > 0;
// run from PrepareTaperedRun.
[[nodiscard]] float LookupSquaredLimit(const EncsTables& tables,
                                       const TaperedRunValues& run,
                                       float plateThicknessCal);

// Evaluates the plate impact.plateThicknessCal and updates result in place:
// rewrites nblActual, nblStsDefault and shattered; sets stsDefaultShattered
// to 1 when the reference plate (QA 1, shatter thickness 1.1073 caliber at
// right angles) shatters the projectile, never back to 0; moves
// shatterNotice from 0 to 1 at a shattered plate and leaves it otherwise.
// The limits are not capped; extreme inputs give +inf, never NaN.
// Requires: plateThicknessCal > 0; 0 <= obliquityDeg <= 80; run prepared
// from the same impact.
void EvaluateTaperedPlate(const EncsTables& tables, const TaperedRunValues& run,
                          const ImpactCase& impact, LimitResult& result);

}  // namespace nbl::detail
