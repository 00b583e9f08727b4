// The two noses as the core computes them: for each, the rules in which its
// program differs outside the model (the initial right-angles shatter
// thickness, the rounding of the shatter thickness at obliquity, the plug
// rule), and one object that reaches its ballistic model with the model's
// tables and run values. The dialogue's profiles take their rules from
// here, so a nose behaves alike in every front end. Writes nothing.
#pragma once

#include "core/plate_report.h"
#include "models/full_flat/full_flat_model.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"
#include "models/tapered/tapered_model.h"

namespace nbl::detail {

struct NoseRules {
  float initialShatterThicknessNormalCal = 0;
  // The shatter thickness at obliquity is rounded to 1/scale of a caliber.
  double shatterThicknessScale = 1000;
  PlugRule plugRule = PlugRule::kFullDiameter;
};

inline constexpr NoseRules kFullFlatRules{0.8f, 1000, PlugRule::kFullDiameter};
inline constexpr NoseRules kTaperedFlatRules{1.1073f, 10000, PlugRule::kTaperedFace};

[[nodiscard]] const NoseRules& RulesOf(Nose nose);

// One nose's model, as a run of the dialogue uses it: prepared once per
// run, then evaluated plate by plate. The tables are built once for the
// life of the program and shared by every NoseModel.
class NoseModel {
 public:
  explicit NoseModel(Nose nose);

  // Prepares the run values from a finished ImpactCase (derived values
  // computed); for the full flat nose, the values of the shot alone that
  // EvaluateShotPlate reads.
  void PrepareRun(const ImpactCase& impact);

  // Evaluates the plate impact.plateThicknessCal into the result, as the
  // model entry of the nose's program does. Requires: a plate thicker than
  // 0; PrepareRun called with the same impact.
  void EvaluatePlate(const ImpactCase& impact, LimitResult& result) const;

  // EvaluatePlate for many plates of one shot: `impact` differs from the
  // case given to PrepareRun in its plate alone. Every value the same, bit
  // for bit; the full flat nose's values of the shot are not formed again.
  void EvaluateShotPlate(const ImpactCase& impact, LimitResult& result) const;

  // The tapered model's run values from the last PrepareRun; zeros for
  // the full flat nose.
  [[nodiscard]] const TaperedRunValues& TaperedRun() const { return runValues_; }

 private:
  const Nose nose_;
  const CorrectionTable& correctionTable_;
  const EncsTables& encsTables_;
  TaperedRunValues runValues_;
  FullFlatShotValues fullFlatShot_;
};

}  // namespace nbl::detail
