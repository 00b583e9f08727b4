#include "core/nose_model.h"

namespace nbl::detail {

namespace {

const CorrectionTable& SharedCorrectionTable() {
  static const CorrectionTable table = BuildCorrectionTable();
  return table;
}

const EncsTables& SharedEncsTables() {
  static const EncsTables tables = BuildEncsTables();
  return tables;
}

}  // namespace

const NoseRules& RulesOf(NoseShape shape) {
  return shape == NoseShape::kFullFlat ? kFullFlatRules : kTaperedFlatRules;
}

NoseModel::NoseModel(NoseShape shape)
    : shape_(shape),
      correctionTable_(SharedCorrectionTable()),
      encsTables_(SharedEncsTables()) {}

void NoseModel::PrepareRun(const ImpactCase& impact) {
  if (shape_ == NoseShape::kTaperedFlat) runValues_ = PrepareTaperedRun(impact);
}

void NoseModel::EvaluatePlate(const ImpactCase& impact, LimitResult& result) const {
  if (shape_ == NoseShape::kFullFlat) {
    EvaluateFullFlatPlate(correctionTable_, impact, result);
  } else {
    EvaluateTaperedPlate(encsTables_, runValues_, impact, result);
  }
}

}  // namespace nbl::detail
