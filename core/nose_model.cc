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

const NoseRules& RulesOf(Nose nose) {
  switch (nose) {
    case Nose::kFullFlat: return kFullFlatRules;
    case Nose::kTaperedFlat: return kTaperedFlatRules;
  }
  return kFullFlatRules;  // not reached: the shot's nose is checked first
}

NoseModel::NoseModel(Nose nose)
    : nose_(nose),
      correctionTable_(SharedCorrectionTable()),
      encsTables_(SharedEncsTables()) {}

void NoseModel::PrepareRun(const ImpactCase& impact) {
  switch (nose_) {
    case Nose::kFullFlat: fullFlatShot_ = PrepareFullFlatShot(impact); return;
    case Nose::kTaperedFlat: runValues_ = PrepareTaperedRun(impact); return;
  }
}

void NoseModel::EvaluatePlate(const ImpactCase& impact, LimitResult& result) const {
  switch (nose_) {
    case Nose::kFullFlat: EvaluateFullFlatPlate(correctionTable_, impact, result); return;
    case Nose::kTaperedFlat:
      EvaluateTaperedPlate(encsTables_, runValues_, impact, result);
      return;
  }
}

void NoseModel::EvaluateShotPlate(const ImpactCase& impact, LimitResult& result) const {
  switch (nose_) {
    case Nose::kFullFlat:
      EvaluateFullFlatPlate(correctionTable_, fullFlatShot_, impact, result);
      return;
    case Nose::kTaperedFlat:
      EvaluateTaperedPlate(encsTables_, runValues_, impact, result);
      return;
  }
}

}  // namespace nbl::detail
