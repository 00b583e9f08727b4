#include "apps/nbl_table/thickness_tables.h"

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "frame/input_sequence.h"
#include "frame/results.h"

namespace {

// The chosen nose's program: its profile and the model state that the
// profile's hooks work on. The hooks hold references to the state, so the
// object never moves. Making it builds the model's tables, once.
class NoseProgram {
 public:
  explicit NoseProgram(Nose nose)
      : profile_(nose == Nose::kFull ? CorvaneProfile(CorvaneModelHooks(corvane_))
                                     : TessaryProfile(TessaryModelHooks(tessary_))) {
    profile_.model.buildTables();
  }
  NoseProgram(const NoseProgram&) = delete;
  NoseProgram& operator=(const NoseProgram&) = delete;

  [[nodiscard]] const ProgramProfile& Profile() const { return profile_; }

 private:
  CorvaneModel corvane_;
  TessaryModel tessary_;
  const ProgramProfile profile_;
};

// The ImpactCase the dialogue would hold after the user typed the
// request's values and kept the initial value of every other entry.
ImpactCase EnteredCase(const ProgramProfile& profile, const TableRequest& request) {
  ImpactCase impact = InitialImpactCase(profile);
  impact.projectileDiameterIn =
      request.projectileDiameterIn.value_or(impact.projectileDiameterIn);
  impact.projectileWeightLb = request.projectileWeightLb.value_or(impact.projectileWeightLb);
  impact.plateQuality = request.plateQuality.value_or(impact.plateQuality);
  impact.plateDensity = request.plateDensity.value_or(impact.plateDensity);
  impact.shatterThicknessNormalCal =
      request.shatterThicknessNormalCal.value_or(impact.shatterThicknessNormalCal);
  impact.strikingVelocity = request.strikingVelocity.value_or(0);
  impact.plateMode = PlateMode::kMulti;
  impact.initialThicknessCal = request.initialThicknessCal;
  impact.finalThicknessCal = request.finalThicknessCal;
  impact.thicknessStepCal = request.thicknessStepCal;
  return impact;
}

// Evaluates the plate now in the ImpactCase, as the dialogue's run loop
// does (not a plate of 0 calibers), and adds the report's values.
TableRow EvaluateRow(const ProgramProfile& profile, const TableRequest& request,
                     const ImpactCase& impact, LimitResult& result) {
  const bool plateExists = impact.plateThicknessCal != 0;
  if (plateExists) profile.model.evaluatePlate(impact, result);
  TableRow row{.thicknessCal = impact.plateThicknessCal,
               .thicknessIn = impact.plateThicknessIn,
               .limits = result,
               .report = {}};
  if (request.strikingVelocity && plateExists) {
    row.report = ComputeSinglePlateFigures(impact, result, profile.results.plugRule);
  }
  return row;
}

// One multi-plate run at one obliquity, in the dialogue's order: the first
// plate, the derived values, the model's run values, then plate after plate
// up to the final thickness.
ObliquityTable ComputeTable(const ProgramProfile& profile, const TableRequest& request,
                            float obliquityDeg) {
  ImpactCase impact = EnteredCase(profile, request);
  impact.obliquityDeg = obliquityDeg;
  StartAtInitialThickness(impact);
  ComputeDerivedValues(impact, profile.input.shatterThicknessScale);
  if (profile.model.prepareRun) profile.model.prepareRun(impact);

  ObliquityTable table{.impact = impact, .rows = {}};
  LimitResult result;  // a fresh run: nothing shattered yet
  table.rows.push_back(EvaluateRow(profile, request, impact, result));
  while (impact.plateThicknessCal < impact.finalThicknessCal) {
    AdvanceThickness(impact);
    table.rows.push_back(EvaluateRow(profile, request, impact, result));
  }
  return table;
}

}  // namespace

ProgramProfile ProfileWithoutModel(Nose nose) {
  return nose == Nose::kFull ? CorvaneProfile({}) : TessaryProfile({});
}

TableSet ComputeTables(const TableRequest& request) {
  const NoseProgram program(request.nose);
  TableSet set{.request = request, .tables = {}};
  for (const float obliquityDeg : request.obliquitiesDeg) {
    set.tables.push_back(ComputeTable(program.Profile(), request, obliquityDeg));
  }
  return set;
}
