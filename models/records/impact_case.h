// The inputs of one run and the values derived from them while the input
// sequence runs. The driver owns one ImpactCase for the life of the program:
// entered fields keep their values from run to run, derived fields are
// computed afresh at the end of every input sequence. The models read it and
// never write it. Every number is a single-precision value; units are
// inches, pounds, feet/second, degrees and calibers (thickness ÷ diameter).
#pragma once

namespace nbl::detail {

enum class PlateMode { kNone, kSingle, kMulti };

struct ImpactCase {
  // Entered values.
  float projectileDiameterIn = 0;       // D, the caliber
  float projectileWeightLb = 0;         // W, total projectile weight
  float plateDensity = 0;               // pounds per cubic inch
  float plateQuality = 0;               // QA, multiplies the STS result
  float strikingVelocity = 0;           // feet/second, a whole number
  float obliquityDeg = 0;               // OB, from the plate normal, 0 to 80
  float shatterThicknessNormalCal = 0;  // shatters the projectile at 0 degrees
  PlateMode plateMode = PlateMode::kNone;

  // The plate computed next, and the range of a multi-plate run.
  float plateThicknessIn = 0;
  float plateThicknessCal = 0;    // a multiple of 0.001
  float initialThicknessCal = 0;
  float finalThicknessCal = 0;    // 0 exactly in a single-plate run
  float thicknessStepCal = 0;

  // Derived at the end of every input sequence.
  float shatterObliquityDeg = 0;     // OB capped at 60
  float obliquityRad = 0;
  float cosObliquity = 0;
  float cosObliquitySquared = 0;
  float shatterObliquityFactor = 0;  // 1 at 0 degrees, 0.7499998 from 60 on
  float shatterThicknessCal = 0;     // shatter thickness at OB, rounded
  float shatterThicknessIn = 0;      // the same in inches, to 0.001
  float weightPerDiameterCubed = 0;  // W/D^3, pounds per cubic inch
};

}  // namespace nbl::detail
