#include "core/plate_report.h"

#include <cmath>

#include "core/rounding.h"

namespace nbl::detail {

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

float Stored(double value) { return static_cast<float>(value); }

// floor(x + 0.5) with the sum stored in single precision first.
float RoundWhole(float value) { return RoundScaled(value, 1); }

// The impact energy over the volume of the hole. Where both are 0 (a plate
// rounded to 0 inches at a limit of 0) or both infinite (a diameter beyond
// single range), the quotient has no value and the energy decides: none
// gives 0, an infinite energy stays infinite.
float EnergyOverVolume(double energy, double volume) {
  const bool bothZero = energy == 0 && volume == 0;
  const bool bothInfinite = std::isinf(energy) && std::isinf(volume);
  if (bothZero || bothInfinite) return Stored(std::fabs(energy));
  return Stored(energy / volume);
}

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

}  // namespace

SinglePlateFigures ComputeSinglePlateFigures(const ImpactCase& impact,
                                             const LimitResult& result,
                                             PlugRule plugRule) {
  SinglePlateFigures figures;
  figures.shattered = result.shattered == 1;
  figures.nbl = result.nblActual;
  figures.aboveCeiling = result.nblActual > nbl::kNblCeilingFps;
  if (figures.aboveCeiling) return figures;

  const double nbl = result.nblActual;
  const double radiusIn = impact.projectileDiameterIn / 2.0;
  const float impactEnergy = Stored(nbl * nbl * kEnergyFactor * impact.projectileWeightLb);
  const float energyDensity =
      EnergyOverVolume(impactEnergy, radiusIn * radiusIn * impact.plateThicknessIn * kPi);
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

}  // namespace nbl::detail
