#include "core/nbl_core.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/derived_values.h"
#include "core/entry_rules.h"
#include "core/nose_model.h"
#include "core/plate_report.h"
#include "frame/impact_case.h"
#include "frame/limit_result.h"

namespace nbl {

// The model's own arithmetic and records, which only this file and the
// front ends of the tree use.
using namespace detail;

namespace {

struct InputDefinition {
  Input input;
  std::string_view name;
  std::string_view accepted;
  EntryKind entry;
};

// In the order of Input.
constexpr InputDefinition kInputs[] = {
    {Input::kNose, "nose", "full flat or tapered flat", EntryKind::kDiameter},
    {Input::kDiameter, "diameter", "inches, greater than 0", EntryKind::kDiameter},
    {Input::kWeight, "weight", "pounds, greater than 0", EntryKind::kWeight},
    {Input::kPlateQuality, "plate quality", "greater than 0", EntryKind::kPlateQuality},
    {Input::kPlateDensity, "plate density", "pounds per cubic inch, greater than 0",
     EntryKind::kPlateDensity},
    {Input::kShatterNormal, "shatter thickness", "calibers, greater than 0",
     EntryKind::kShatterThickness},
    {Input::kObliquity, "obliquity", "degrees, 0 to 80", EntryKind::kObliquity},
    {Input::kPlateThickness, "plate thickness", "calibers, 0.001 to 6, rounded to 0.001",
     EntryKind::kPlateThickness},
    {Input::kRangeFrom, "thickness FROM", "calibers, 0 to 2", EntryKind::kInitialThickness},
    {Input::kRangeTo, "thickness TO", "calibers, FROM + 0.001 to 6, after rounding to 0.001",
     EntryKind::kFinalThickness},
    {Input::kRangeStep, "thickness STEP", "calibers, 0.001 to TO - FROM",
     EntryKind::kThicknessStep},
    {Input::kVelocity, "striking velocity", "feet/second, a whole number from 1 to 3500",
     EntryKind::kStrikingVelocity},
};

constexpr bool InputsInOrder() {
  for (std::size_t index = 0; index < std::size(kInputs); ++index) {
    if (static_cast<std::size_t>(kInputs[index].input) != index) return false;
  }
  return true;
}
static_assert(InputsInOrder());

const InputDefinition& Definition(Input input) {
  const auto index = static_cast<std::size_t>(input);
  return kInputs[index < std::size(kInputs) ? index : 0];
}

std::string ValueText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

InputError Error(Input input, std::string_view problem) {
  const InputDefinition& definition = Definition(input);
  return {.input = input,
          .message = std::string(definition.name) + " " + std::string(problem) +
                     " (accepted: " + std::string(definition.accepted) + ")"};
}

InputError OutOfRange(Input input, double value) {
  return Error(input, ValueText(value) + " is out of range");
}

// The value the entry keeps, or the error naming the input.
Result<float> Accept(Input input, double value, const EntryBounds& bounds) {
  const std::optional<float> kept = AcceptEntryValue(Definition(input).entry, value, bounds);
  if (!kept) return OutOfRange(input, value);
  return *kept;
}

Result<float> AcceptAlone(Input input, double value) {
  const ImpactCase unused;
  return Accept(input, value, EntryBounds{unused});
}

NoseShape ShapeOf(Nose nose) {
  return nose == Nose::kFullFlat ? NoseShape::kFullFlat : NoseShape::kTaperedFlat;
}

// A range as the initial, final and step entries take it, each checked
// against the ones before it.
struct CheckedRange {
  float fromCal = 0;
  float toCal = 0;
  float stepCal = 0;
};

Result<CheckedRange> AcceptRange(const ThicknessRange& range) {
  ImpactCase entered;
  const Result<float> fromCal = Accept(Input::kRangeFrom, range.fromCal, EntryBounds{entered});
  if (!fromCal.ok()) return fromCal.error();
  entered.initialThicknessCal = fromCal.value();
  const Result<float> toCal = Accept(Input::kRangeTo, range.toCal, EntryBounds{entered});
  if (!toCal.ok()) return toCal.error();
  entered.finalThicknessCal = toCal.value();
  const Result<float> stepCal = Accept(Input::kRangeStep, range.stepCal,
                                       EntryBounds{entered, MaximumThicknessStepCal(entered)});
  if (!stepCal.ok()) return stepCal.error();
  return CheckedRange{fromCal.value(), toCal.value(), stepCal.value()};
}

// The plate-thickness entry's limits are in calibers of the diameter, so
// against a diameter of 1 they read calibers directly.
Result<float> AcceptPlate(double thicknessCal) {
  ImpactCase unitDiameter;
  unitDiameter.projectileDiameterIn = 1;
  return Accept(Input::kPlateThickness, thicknessCal, EntryBounds{unitDiameter});
}

// The ImpactCase the dialogue holds after the shot's values were typed
// and every other entry kept its initial value.
Result<ImpactCase> EnteredShot(const ShotAndPlate& shot) {
  if (shot.nose != Nose::kFullFlat && shot.nose != Nose::kTaperedFlat) {
    return Error(Input::kNose, "is not a known nose");
  }
  ImpactCase impact =
      DefaultImpactCase(RulesOf(ShapeOf(shot.nose)).initialShatterThicknessNormalCal);
  const struct {
    Input input;
    double value;
    float ImpactCase::* field;
  } entries[] = {
      {Input::kDiameter, shot.diameterIn, &ImpactCase::projectileDiameterIn},
      {Input::kWeight, shot.weightLb, &ImpactCase::projectileWeightLb},
      {Input::kPlateQuality, shot.plateQuality, &ImpactCase::plateQuality},
      {Input::kPlateDensity, shot.plateDensityLbPerIn3, &ImpactCase::plateDensity},
      {Input::kShatterNormal, shot.shatterNormalCal, &ImpactCase::shatterThicknessNormalCal},
      {Input::kObliquity, shot.obliquityDeg, &ImpactCase::obliquityDeg},
  };
  for (const auto& entry : entries) {
    const Result<float> kept = AcceptAlone(entry.input, entry.value);
    if (!kept.ok()) return kept.error();
    impact.*entry.field = kept.value();
  }
  return impact;
}

// The entered case once a multi-plate run from FROM to TO by STEP is chosen
// and the input sequence has ended: the plate FROM next, derived values
// computed.
ImpactCase StartedCase(ImpactCase impact, Nose nose, const CheckedRange& range,
                       float velocityFps) {
  impact.strikingVelocity = velocityFps;
  impact.plateMode = PlateMode::kMulti;
  impact.initialThicknessCal = range.fromCal;
  impact.finalThicknessCal = range.toCal;
  impact.thicknessStepCal = range.stepCal;
  StartAtInitialThickness(impact);
  ComputeDerivedValues(impact, RulesOf(ShapeOf(nose)).shatterThicknessScale);
  return impact;
}

// The velocity when one is asked for; 0 (never used) otherwise.
Result<float> AcceptVelocity(std::optional<double> velocityFps) {
  if (!velocityFps) return 0.0f;
  return AcceptAlone(Input::kVelocity, *velocityFps);
}

RunValues RunValuesOf(const ImpactCase& impact) {
  return {.diameterIn = impact.projectileDiameterIn,
          .weightLb = impact.projectileWeightLb,
          .plateQuality = impact.plateQuality,
          .plateDensityLbPerIn3 = impact.plateDensity,
          .shatterNormalCal = impact.shatterThicknessNormalCal,
          .obliquityDeg = impact.obliquityDeg,
          .shatterThicknessCal = impact.shatterThicknessCal,
          .shatterThicknessIn = impact.shatterThicknessIn,
          .weightPerDiameterCubed = impact.weightPerDiameterCubed};
}

PlateLimits LimitsOf(const ImpactCase& impact, const LimitResult& result) {
  // Strictly above: an NBL of exactly 3500 is shown as a number.
  return {.thicknessCal = impact.plateThicknessCal,
          .thicknessIn = impact.plateThicknessIn,
          .nblActualFps = result.nblActual,
          .nblStsFps = result.nblStsDefault,
          .shattered = result.shattered == 1,
          .stsShattered = result.stsDefaultShattered == 1,
          .aboveCeilingActual = result.nblActual > kNblCeiling,
          .aboveCeilingSts = result.nblStsDefault > kNblCeiling};
}

PlateReport ReportOf(const ImpactCase& impact, const LimitResult& result, PlugRule plugRule) {
  const SinglePlateFigures figures = ComputeSinglePlateFigures(impact, result, plugRule);
  PlateReport report;
  report.limits = LimitsOf(impact, result);
  report.velocityFps = impact.strikingVelocity;
  report.aboveCeiling = figures.aboveCeiling;
  if (figures.aboveCeiling) return report;
  report.energyDensityFtlbPerIn3 = figures.energyDensity;
  report.energyDensityCos2FtlbPerIn3 = figures.energyDensityNormal;
  report.hole = figures.hole;
  if (!figures.hole) return report;
  report.exitAngleDeg = figures.exitAngleDeg;
  report.plugWeightLb = figures.plugWeightLb;
  report.plugVelocityFps = figures.plugVelocity;
  report.projectileVelocityFps = figures.projectileVelocity;
  return report;
}

// One run of the dialogue: the entered case with its nose's model prepared,
// plate after plate.
class Run {
 public:
  explicit Run(const ImpactCase& impact, Nose nose)
      : impact_(impact), model_(ShapeOf(nose)), plugRule_(RulesOf(ShapeOf(nose)).plugRule) {
    model_.PrepareRun(impact_);
  }

  [[nodiscard]] const ImpactCase& Impact() const { return impact_; }

  // The plate now in the case, evaluated as the run loop does (not a plate
  // of 0 calibers), with its report when `withReport`.
  [[nodiscard]] TableRow EvaluateRow(bool withReport) {
    const bool plateExists = impact_.plateThicknessCal != 0;
    if (plateExists) model_.EvaluatePlate(impact_, result_);
    TableRow row{.limits = LimitsOf(impact_, result_), .report = {}};
    if (withReport && plateExists) row.report = ReportOf(impact_, result_, plugRule_);
    return row;
  }

  // The plate `thicknessCal` (a multiple of 0.001) as the first plate of a
  // fresh run.
  [[nodiscard]] PlateLimits EvaluateFirstPlate(float thicknessCal) {
    impact_.initialThicknessCal = thicknessCal;
    StartAtInitialThickness(impact_);
    result_ = {};
    return EvaluateRow(false).limits;
  }

  [[nodiscard]] bool AtLastPlate() const {
    return impact_.plateThicknessCal >= impact_.finalThicknessCal;
  }
  void Advance() { AdvanceThickness(impact_); }

 private:
  ImpactCase impact_;
  NoseModel model_;
  const PlugRule plugRule_;
  LimitResult result_;  // a fresh run: nothing shattered yet
};

// The run of one plate, as a table whose first plate is its last; checks
// the shot, then the plate, then the velocity. Empty with `error` set when
// an input is bad.
std::optional<Run> SinglePlateRun(const ShotAndPlate& shot, double thicknessCal,
                                  std::optional<double> velocityFps, InputError& error) {
  const Result<ImpactCase> entered = EnteredShot(shot);
  if (!entered.ok()) return error = entered.error(), std::nullopt;
  const Result<float> plateCal = AcceptPlate(thicknessCal);
  if (!plateCal.ok()) return error = plateCal.error(), std::nullopt;
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return error = velocity.error(), std::nullopt;
  const CheckedRange range{plateCal.value(), plateCal.value(), kDefaultThicknessStepCal};
  return Run(StartedCase(entered.value(), shot.nose, range, velocity.value()), shot.nose);
}

constexpr int kGridPlates = 6000;  // 0.001 to 6 calibers by 0.001

// About how many plates a range holds, to make room for them at once: at
// least one, at most the whole grid and its first plate.
std::size_t PlateCount(const CheckedRange& range) {
  const double steps = std::ceil((double{range.toCal} - range.fromCal) / range.stepCal);
  return static_cast<std::size_t>(std::clamp(steps, 0.0, double{kGridPlates})) + 1;
}

bool Perforates(const PlateLimits& limits, float velocityFps) {
  return velocityFps >= limits.nblActualFps && limits.nblActualFps <= kNblCeiling;
}

GridPlate GridPlateOf(const PlateLimits& limits) {
  return {limits.thicknessCal, limits.thicknessIn, limits.nblActualFps};
}

}  // namespace

ShotAndPlate DefaultShotAndPlate(Nose nose) {
  const ImpactCase impact =
      DefaultImpactCase(RulesOf(ShapeOf(nose)).initialShatterThicknessNormalCal);
  return {.nose = nose,
          .diameterIn = impact.projectileDiameterIn,
          .weightLb = impact.projectileWeightLb,
          .plateQuality = impact.plateQuality,
          .plateDensityLbPerIn3 = impact.plateDensity,
          .shatterNormalCal = impact.shatterThicknessNormalCal,
          .obliquityDeg = impact.obliquityDeg};
}

std::string_view InputName(Input input) { return Definition(input).name; }

std::string_view AcceptedRange(Input input) { return Definition(input).accepted; }

Result<float> AcceptInput(Input input, double value, const ThicknessRange& range) {
  switch (input) {
    case Input::kNose: return Error(Input::kNose, "is not a number input");
    case Input::kPlateThickness: return AcceptPlate(value);
    case Input::kRangeFrom:
    case Input::kRangeTo:
    case Input::kRangeStep: {
      ThicknessRange checked = range;
      if (input == Input::kRangeFrom) checked.fromCal = value;
      if (input == Input::kRangeTo) checked.toCal = value;
      if (input == Input::kRangeStep) checked.stepCal = value;
      const Result<CheckedRange> accepted = AcceptRange(checked);
      if (!accepted.ok()) return accepted.error();
      if (input == Input::kRangeFrom) return accepted.value().fromCal;
      if (input == Input::kRangeTo) return accepted.value().toCal;
      return accepted.value().stepCal;
    }
    default: break;
  }
  return AcceptAlone(input, value);
}

Result<RunValues> ComputeRunValues(const ShotAndPlate& shot) {
  const Result<ImpactCase> entered = EnteredShot(shot);
  if (!entered.ok()) return entered.error();
  return RunValuesOf(StartedCase(entered.value(), shot.nose, {}, 0));
}

Result<PlateLimits> EvaluatePlate(const ShotAndPlate& shot, double thicknessCal) {
  InputError error;
  std::optional<Run> run = SinglePlateRun(shot, thicknessCal, {}, error);
  if (!run) return error;
  return run->EvaluateRow(false).limits;
}

Result<Table> ComputeTable(const ShotAndPlate& shot, const ThicknessRange& range,
                           std::optional<double> velocityFps) {
  const Result<ImpactCase> entered = EnteredShot(shot);
  if (!entered.ok()) return entered.error();
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  Run run(StartedCase(entered.value(), shot.nose, plates.value(), velocity.value()), shot.nose);
  const bool withReport = velocityFps.has_value();
  Table table{.run = RunValuesOf(run.Impact()), .rows = {}};
  table.rows.reserve(PlateCount(plates.value()));
  table.rows.push_back(run.EvaluateRow(withReport));
  while (!run.AtLastPlate()) {
    run.Advance();
    table.rows.push_back(run.EvaluateRow(withReport));
  }
  return table;
}

Result<PlateReport> ReportPlate(const ShotAndPlate& shot, double thicknessCal,
                                double velocityFps) {
  InputError error;
  std::optional<Run> run = SinglePlateRun(shot, thicknessCal, velocityFps, error);
  if (!run) return error;
  return *run->EvaluateRow(true).report;
}

Result<PerforationAnswer> FindPerforatedPlates(const ShotAndPlate& shot, double velocityFps) {
  const Result<ImpactCase> entered = EnteredShot(shot);
  if (!entered.ok()) return entered.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  Run run(StartedCase(entered.value(), shot.nose, {}, velocity.value()), shot.nose);
  PerforationAnswer answer;
  answer.velocityFps = velocity.value();
  for (int plate = 1; plate <= kGridPlates; ++plate) {
    // Each grid plate as one plate of its own calibers would be given.
    const PlateLimits limits = run.EvaluateFirstPlate(AcceptPlate(plate / 1000.0).value());
    const bool perforated = Perforates(limits, answer.velocityFps);
    if (!answer.thinnestStopping) {
      if (perforated) answer.thickestPerforated = GridPlateOf(limits);
      else answer.thinnestStopping = GridPlateOf(limits);
    } else if (perforated) {
      answer.perforatedAgain = GridPlateOf(limits);
      break;
    }
  }
  return answer;
}

}  // namespace nbl
