// Test support for whole dialogues: checks the values of every plate where
// they are computed, since the screen cannot show a bad one (the number
// form writes NaN as 0 and an infinity as the largest float). Used by the
// dialogue tests that run extreme entries and random sessions in-process;
// the checks look at the model's LimitResult and the report's figures and
// change nothing.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/program_profile.h"
#include "frame/report.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

using nbl::detail::ComputeSinglePlateFigures;
using nbl::detail::ImpactCase;
using nbl::detail::LimitResult;
using nbl::detail::PlugRule;
using nbl::detail::SinglePlateFigures;

struct ValueChecks {
  int platesEvaluated = 0;
  int reportsComputed = 0;
  std::vector<std::string> faults;  // one line each, the first few only
};

namespace value_checks_detail {

inline constexpr std::size_t kMostFaults = 5;

struct CheckedValue {
  const char* name;
  float value;
  bool mayBeInfinite;
};

inline std::string DescribePlate(const ImpactCase& impact) {
  std::ostringstream text;
  text << "D=" << impact.projectileDiameterIn << " W=" << impact.projectileWeightLb
       << " QA=" << impact.plateQuality << " density=" << impact.plateDensity
       << " V=" << impact.strikingVelocity << " OB=" << impact.obliquityDeg
       << " T/D=" << impact.plateThicknessCal << " T=" << impact.plateThicknessIn;
  return text.str();
}

inline void Check(std::initializer_list<CheckedValue> values, const char* where,
                  const ImpactCase& impact, ValueChecks& checks) {
  for (const CheckedValue& checked : values) {
    const bool bad =
        std::isnan(checked.value) || (std::isinf(checked.value) && !checked.mayBeInfinite);
    if (!bad || checks.faults.size() >= kMostFaults) continue;
    std::ostringstream fault;
    fault << where << " " << checked.name << " = " << checked.value << " at "
          << DescribePlate(impact);
    checks.faults.push_back(fault.str());
  }
}

// No value may be NaN. The only values that may be infinite are the ones
// whose inputs may leave single range at entries the dialogue accepts (any
// positive single for a diameter, weight, quality or density):
// - the two limits (and the report's copy): the models leave them uncapped,
//   and where the weight term or the plate quality lies at an end of single
//   range they are a signed infinity, never NaN;
// - the two energy densities: the report computes them for every limit up
//   to the ceiling, also for the negative limits of full-flat diameters
//   above 27.68 inches; the impact energy W N^2 / 2g, or that over the
//   hole's volume, leaves single range when such a limit is vast, or when
//   the weight is near the top of single range;
// - the plug weight: density x thickness x D^2 leaves single range.
// The exit and turning angles and the two velocities are always finite,
// and so are the shatter flags and the notice.
inline void CheckPlate(const ImpactCase& impact, const LimitResult& result,
                       PlugRule plugRule, ValueChecks& checks) {
  ++checks.platesEvaluated;
  Check({{"nblActual", result.nblActual, true},
         {"nblStsDefault", result.nblStsDefault, true},
         {"shattered", result.shattered, false},
         {"stsDefaultShattered", result.stsDefaultShattered, false},
         {"shatterNotice", result.shatterNotice, false}},
        "model", impact, checks);
  // The report is computed for single-plate runs only.
  if (impact.finalThicknessCal != 0) return;
  ++checks.reportsComputed;
  const SinglePlateFigures figures = ComputeSinglePlateFigures(impact, result, plugRule);
  Check({{"nbl", figures.nbl, true},
         {"energyDensity", figures.energyDensity, true},
         {"energyDensityNormal", figures.energyDensityNormal, true},
         {"turningAngleDeg", figures.turningAngleDeg, false},
         {"exitAngleDeg", figures.exitAngleDeg, false},
         {"plugWeightLb", figures.plugWeightLb, true},
         {"plugVelocity", figures.plugVelocity, false},
         {"projectileVelocity", figures.projectileVelocity, false}},
        "report", impact, checks);
}

}  // namespace value_checks_detail

// The profile with its plate evaluation followed by the checks of the
// plate's LimitResult and, in a single-plate run, of the report's figures
// computed from it; counts and faults go to `checks`, which must outlive
// the profile.
[[nodiscard]] inline ProgramProfile WithValueChecks(ProgramProfile profile,
                                                    ValueChecks& checks) {
  profile.model.evaluatePlate =
      [evaluate = std::move(profile.model.evaluatePlate), plugRule = profile.results.plugRule,
       &checks](const ImpactCase& impact, LimitResult& result) {
        evaluate(impact, result);
        value_checks_detail::CheckPlate(impact, result, plugRule, checks);
      };
  return profile;
}
