// Test support for the model tests: builds the ImpactCase that the input
// sequence leaves for one plate, from the entered values, with the derived
// obliquity and shatter values and W/D^3 computed and stored in single
// precision step by step as the programs do. The frame has its own version;
// the model tests keep this one so that they depend on the models alone.
#pragma once

#include <cmath>

#include "models/records/impact_case.h"

using nbl::detail::ImpactCase;

struct EnteredValues {
  float projectileDiameterIn = 3;
  float projectileWeightLb = 13;
  float plateQuality = 1;
  float obliquityDeg = 0;
  float shatterThicknessNormalCal = 0;  // 0: the program's default
  float plateThicknessCal = 0;          // the float nearest the decimal
};

// The shatter-thickness rounding and default that differ between programs.
struct ProgramShatterRule {
  double roundingScale = 1000;  // 1000 in corvane, 10000 in tessary
  float defaultNormalCal = 0.8f;
};

inline constexpr ProgramShatterRule kCorvaneShatterRule{1000, 0.8f};
inline constexpr ProgramShatterRule kTessaryShatterRule{10000, 1.1073f};

// INT(scale x + 0.5) / scale, the sum stored in single precision before INT.
inline float RoundToScale(float value, double scale) {
  const float sum = static_cast<float>(scale * value + 0.5);
  return static_cast<float>(std::floor(sum) / scale);
}

inline ImpactCase DeriveImpactCase(const EnteredValues& entered,
                                   const ProgramShatterRule& rule) {
  ImpactCase impact;
  impact.projectileDiameterIn = entered.projectileDiameterIn;
  impact.projectileWeightLb = entered.projectileWeightLb;
  impact.plateQuality = entered.plateQuality;
  impact.obliquityDeg = entered.obliquityDeg;
  impact.shatterThicknessNormalCal = entered.shatterThicknessNormalCal == 0
                                         ? rule.defaultNormalCal
                                         : entered.shatterThicknessNormalCal;
  impact.plateThicknessCal = entered.plateThicknessCal;

  const double obliquityDeg = impact.obliquityDeg;
  impact.shatterObliquityDeg = obliquityDeg >= 60 ? 60.0f : impact.obliquityDeg;
  impact.obliquityRad = static_cast<float>(obliquityDeg * 3.141592654 / 180);
  impact.cosObliquity =
      static_cast<float>(std::cos(static_cast<double>(impact.obliquityRad)));
  impact.cosObliquitySquared = static_cast<float>(
      std::pow(static_cast<double>(impact.cosObliquity), 2));

  impact.shatterObliquityFactor = static_cast<float>(
      1.0 - static_cast<double>(impact.shatterObliquityDeg) * 0.00416667);
  const float shatterRaw =
      static_cast<float>(static_cast<double>(impact.shatterObliquityFactor) *
                         impact.shatterThicknessNormalCal);
  impact.shatterThicknessCal = RoundToScale(shatterRaw, rule.roundingScale);

  impact.weightPerDiameterCubed = static_cast<float>(
      impact.projectileWeightLb /
      std::pow(static_cast<double>(impact.projectileDiameterIn), 3));
  return impact;
}
