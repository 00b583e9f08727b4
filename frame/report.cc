#include "frame/report.h"

#include <cmath>

#include "frame/number_form.h"

namespace {

// 1/(2g) with g = 32.186 ft/s^2, in single precision: impact energy in
// foot-pounds is W N^2 times this.
constexpr double kEnergyFactor = 0.015534705f;
constexpr double kPi = 3.141592654;  // double precision
// At or below this obliquity the impact counts as normal: no turning.
constexpr double kNormalImpactDeg = 0.005f;
constexpr double kDegreesPerRadian = 57.29578f;
// The plug's half-angle is taken to radians with this shorter constant.
constexpr double kPlugDegreesPerRadian = 57.2957f;
constexpr double kShatteredPlugMultiplier = 1.333f;
constexpr double kTaperedFaceCal = 0.85f;
constexpr double kShatteredPlugFactor = 2;

constexpr std::string_view kPlugExplanationStart[] = {
    "PLUG ALWAYS EJECTED ALONG CALCULATED EXIT ANGLE EVEN IF PROJECTILE REBOUNDS.",
    "PLUG WEIGHT IS MINIMUM (OB=0) PLUG WEIGHT DIVIDED BY COS[(OB+EXIT ANGLE)/2].",
    "PLUG VELOCITY IS AT LEAST EQUAL TO PROJECTILE REMAINING VELOCITY.  IF THE",
    "PROJECTILE SHATTERS, SOME PIECES OF IT WILL REBOUND SIDEWAYS, NOT THRU HOLE.",
};
constexpr std::string_view kPlugExplanationEnd[] = {
    "PIECE IF THE ARMOR FAILS IN A DUCTILE MANNER, BUT BREAKS UP IF ARMOR BRITTLE.",
    "IF PLUG IS AS HEAVY AS OR HEAVIER THAN PROJECTILE, THEN THE PROJECTILE WILL",
    "*ALWAYS* REBOUND DUE TO CONSERVATION OF MOMENTUM ('CUE-BALL EFFECT').",
};

float Stored(double value) { return static_cast<float>(value); }

// floor(x + 0.5) with the sum stored in single precision first.
float RoundWhole(float value) { return RoundScaled(value, 1); }

struct ExitPath {
  float turningAngleDeg = 0;
  float turningAngleRad = 0;
  float exitAngleDeg = 0;
};

// The turn of the path towards the plate normal while the projectile
// perforates: sin(2 delta) = 2 x, with x from the velocity ratio V / N.
ExitPath ComputeExitPath(const ImpactCase& impact, float nbl) {
  const double obliquityDeg = impact.obliquityDeg;
  ExitPath path;
  if (obliquityDeg <= kNormalImpactDeg) {
    path.turningAngleDeg = impact.obliquityDeg;
    path.turningAngleRad = Stored(obliquityDeg / kDegreesPerRadian);
    return path;
  }
  if (nbl == 0) {
    // No resistance at all: the limit of a vanishing turn as V / N grows.
    path.exitAngleDeg = impact.obliquityDeg;
    return path;
  }
  float velocityRatio = Stored(impact.strikingVelocity / double{nbl});
  if (velocityRatio < 1) velocityRatio = 1;
  const double r = velocityRatio;
  const float a = Stored(r * r - 1);
  const float b = Stored(r * r + std::sqrt(double{a}) * r);
  const float s = Stored(std::sin(double{impact.obliquityRad}) * impact.cosObliquity);
  const float x = Stored(s / double{b});
  // Never negative: the stored s stays at or below 0.5, also at 45 degrees.
  const float c = Stored(1 - 4 * double{x} * x);
  const float t = Stored((1 - std::sqrt(double{c})) / (2 * double{x}));
  path.turningAngleDeg = Stored(std::atan(double{t}) * kDegreesPerRadian);
  path.turningAngleRad = Stored(path.turningAngleDeg / kDegreesPerRadian);
  path.exitAngleDeg = Stored(obliquityDeg - path.turningAngleDeg);
  return path;
}

// The plug punched out of the plate, in pounds, before rounding.
float PlugWeight(const ImpactCase& impact, bool shattered, float exitAngleDeg,
                 PlugRule plugRule) {
  const float halfAngleDeg = Stored((double{impact.obliquityDeg} + exitAngleDeg) / 2);
  const float halfAngleRad = Stored(halfAngleDeg / kPlugDegreesPerRadian);
  const float divisor = Stored(std::cos(double{halfAngleRad}));
  const double density = impact.plateDensity;
  const double thicknessIn = impact.plateThicknessIn;
  const double radiusIn = impact.projectileDiameterIn / 2.0;
  if (plugRule == PlugRule::kFullDiameter) {
    const float minimumPlug = Stored(density * thicknessIn * radiusIn * radiusIn * kPi);
    const float plug = Stored(minimumPlug / divisor);
    return shattered ? Stored(plug * kShatteredPlugMultiplier) : plug;
  }
  if (shattered) {
    const float doublePlug = Stored(kShatteredPlugFactor * density * thicknessIn *
                                    radiusIn * radiusIn * kPi);
    return Stored(doublePlug / divisor);
  }
  const double faceRadiusIn = kTaperedFaceCal * impact.projectileDiameterIn / 2;
  const float taperedPlug =
      Stored(density * thicknessIn * faceRadiusIn * faceRadiusIn * kPi);
  return Stored(taperedPlug / divisor);
}

// Plug and projectile after an elastic collision along the exit angle.
void ComputeCollision(const ImpactCase& impact, float nbl, const ExitPath& path,
                      SinglePlateFigures& figures) {
  const double velocity = impact.strikingVelocity;
  const double weightLb = impact.projectileWeightLb;
  const double plugLb = figures.plugWeightLb;
  // A negative limit larger than V leaves nothing to remain.
  const double remainingSquared = std::fmax(velocity * velocity - double{nbl} * nbl, 0.0);
  const float remaining =
      Stored(std::cos(double{path.turningAngleRad}) * std::sqrt(remainingSquared));
  if (std::isinf(figures.plugWeightLb)) {
    figures.plugVelocity = 0;
    figures.projectileVelocity = RoundWhole(-remaining);
    return;
  }
  const float plugVelocity = Stored(remaining / (weightLb + plugLb) * 2 * weightLb);
  const float projectileVelocity =
      Stored((weightLb - plugLb) / (2 * weightLb) * plugVelocity);
  figures.plugVelocity = RoundWhole(plugVelocity);
  figures.projectileVelocity = RoundWhole(projectileVelocity);
}

void WriteEnergyDensities(Console& console, const SinglePlateFigures& figures) {
  console.WriteLabelledLine("Navy Ballistic Limit =", figures.nbl, "feet/second");
  console.WriteLine();
  console.WriteLine(
      "ENERGY DENSITY = IMPACT ENERGY/(VOLUME OF CYLINDRICAL D-DIAM HOLE THRU PLATE):");
  console.WriteLine();
  console.WriteLabelledLine("**** Energy Density =", figures.energyDensity,
                            "foot-pounds/cubic inch");
  console.WriteLine();
  console.WriteLine(
      "ENERGY DENSITY USING ONLY NBL COMPONENT POINTING AT RIGHT ANGLES TO PLATE FACE:");
  console.WriteLine(
      "(GRAPHS OF THIS QUANTITY VERSUS PLATE THICKNESS IN CALIBERS ARE ILLUMINATING;");
  console.WriteLine(
      "THEY SHOW TRENDS BY ELIMINATING SIMPLE OBLIQUE IMPACT GEOMETRICAL EFFECTS)");
  console.WriteLine();
  console.WriteLabelledLine("**** Energy Density X COS(OB)^2 =",
                            figures.energyDensityNormal, "foot-pounds/cubic inch");
  console.WriteLine();
}

void WritePlugAndCollision(Console& console, const SinglePlateFigures& figures,
                           const ResultsVariant& variant) {
  console.WriteLines(kPlugExplanationStart);
  console.WriteLines(variant.plugExplanationLines);
  console.WriteLines(kPlugExplanationEnd);
  console.WriteLine();
  console.WriteLabelledLine("Exit Angle (Degrees) =", figures.exitAngleDeg);
  if (variant.blankLineAfterExitAngle) console.WriteLine();
  console.WriteText(figures.shattered ? "Shattered Projectile" : "Unshattered Projectile");
  console.WriteLabelledLine(" Plug Weight (Pounds) =", figures.plugWeightLb);
  console.WriteLine();
  console.WriteLine(
      "ELASTIC COLLISION WITH PLUG CALCULATED USING REMAINING VELOCITY & EXIT ANGLE:");
  console.WriteLine();
  console.WriteLabelledLine(
      "Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) =",
      figures.plugVelocity);
  console.WriteLabelledLine(
      "Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) =",
      figures.projectileVelocity);
}

}  // namespace

SinglePlateFigures ComputeSinglePlateFigures(const ImpactCase& impact,
                                             const LimitResult& result,
                                             PlugRule plugRule) {
  SinglePlateFigures figures;
  figures.shattered = result.shattered == 1;
  figures.nbl = result.nblActual;
  figures.aboveCeiling = result.nblActual > kNblCeiling;
  if (figures.aboveCeiling) return figures;

  const double nbl = result.nblActual;
  const double radiusIn = impact.projectileDiameterIn / 2.0;
  const float impactEnergy = Stored(nbl * nbl * kEnergyFactor * impact.projectileWeightLb);
  const float energyDensity = Stored(
      impactEnergy / (radiusIn * radiusIn * impact.plateThicknessIn * kPi));
  figures.energyDensity = Stored(std::floor(double{energyDensity} + 0.5));
  const float energyDensityNormal =
      Stored(double{energyDensity} * impact.cosObliquitySquared);
  figures.energyDensityNormal = Stored(std::floor(double{energyDensityNormal} + 0.5));

  figures.hole = impact.strikingVelocity >= result.nblActual;
  if (!figures.hole) return figures;

  const ExitPath path = ComputeExitPath(impact, result.nblActual);
  figures.turningAngleDeg = path.turningAngleDeg;
  figures.exitAngleDeg = RoundScaled(100.0 * path.exitAngleDeg, 100);
  figures.plugWeightLb = RoundThousandth(
      PlugWeight(impact, figures.shattered, path.exitAngleDeg, plugRule));
  ComputeCollision(impact, result.nblActual, path, figures);
  return figures;
}

void PrintSinglePlateReport(Console& console, const ImpactCase& impact,
                            const LimitResult& result,
                            const ProgramProfile& profile) {
  const ResultsVariant& variant = profile.results;
  const SinglePlateFigures figures =
      ComputeSinglePlateFigures(impact, result, variant.plugRule);
  console.WriteLine(figures.shattered ? variant.shatteredVerdict
                                      : variant.unshatteredVerdict);
  console.WriteLine();
  if (figures.aboveCeiling) {
    console.WriteLine("No penetration possible -- NBL > 3500 feet/second");
    console.WriteLine();
    return;
  }
  WriteEnergyDensities(console, figures);
  if (!figures.hole) {
    console.WriteLine("No hole through plate.");
    console.WriteLine();
    return;
  }
  WritePlugAndCollision(console, figures, variant);
}
