#include "core/nbl_core.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/derived_values.h"
#include "core/entry_rules.h"
#include "core/limit_texts.h"
#include "core/material_presets.h"
#include "core/nose_model.h"
#include "core/nose_names.h"
#include "core/plate_report.h"
#include "core/rounding.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

// The default density is the first material preset's, steel.
static_assert(nbl::ShotAndPlate{}.plateDensityLbPerIn3 ==
              nbl::detail::kMaterialPresets[0].densityLbPerIn3);

namespace nbl {

// The model's own arithmetic and records, which only this file and the
// front ends of the tree use.
using namespace detail;

namespace detail {

// What PrepareShot checked and derived, shared by the copies of a
// PreparedShot and never changed after it is made.
struct PreparedState {
  Nose nose = Nose::kFullFlat;
  // The case as the shot's entries left it, before a run is started.
  ImpactCase entered;
  // The same case with a run started and its derived values computed;
  // each plate starts from a copy of it.
  ImpactCase started;
  NoseModel model;
  PlugRule plugRule = PlugRule::kFullDiameter;
  RunValues run;
};

}  // namespace detail

namespace {

constexpr float kLargestFloat = std::numeric_limits<float>::max();
// The smallest normal single-precision number: below it a value keeps
// fewer than 24 bits, and the products built on it lose their digits.
constexpr float kSmallestNormalFloat = std::numeric_limits<float>::min();

struct InputDefinition {
  Input input;
  std::string_view name;
  std::string_view accepted;
  EntryKind entry;
  // The unit that starts a computed range, "" for a plain ratio.
  std::string_view unit;
};

constexpr FormedText kObliquityAccepted = FormedText("degrees, ") + kObliquityRangeText;
constexpr FormedText kVelocityAccepted = FormedText("feet/second, ") + kWholeVelocityRangeText;

// In the order of Input.
constexpr InputDefinition kInputs[] = {
    {Input::kNose, "nose", "full flat or tapered flat", EntryKind::kDiameter, ""},
    {Input::kDiameter, "diameter", "inches, greater than 0", EntryKind::kDiameter, "inches"},
    {Input::kWeight, "weight", "pounds, greater than 0", EntryKind::kWeight, "pounds"},
    {Input::kPlateQuality, "plate quality", "greater than 0", EntryKind::kPlateQuality, ""},
    {Input::kPlateDensity, "plate density", "pounds per cubic inch, greater than 0",
     EntryKind::kPlateDensity, "pounds per cubic inch"},
    {Input::kShatterNormal, "shatter thickness", "calibers, greater than 0",
     EntryKind::kShatterThickness, "calibers"},
    {Input::kObliquity, "obliquity", kObliquityAccepted, EntryKind::kObliquity, "degrees"},
    {Input::kPlateThickness, "plate thickness", "calibers, 0.001 to 6, rounded to 0.001",
     EntryKind::kPlateThickness, "calibers"},
    {Input::kRangeFrom, "thickness FROM", "calibers, 0 to 2", EntryKind::kInitialThickness,
     "calibers"},
    {Input::kRangeTo, "thickness TO", "calibers, FROM + 0.001 to 6, after rounding to 0.001",
     EntryKind::kFinalThickness, "calibers"},
    {Input::kRangeStep, "thickness STEP", "calibers, 0.001 to TO - FROM",
     EntryKind::kThicknessStep, "calibers"},
    {Input::kVelocity, "striking velocity", kVelocityAccepted,
     EntryKind::kStrikingVelocity, "feet/second"},
    {Input::kPlateThicknessIn, "plate thickness",
     "inches, rounded to 0.001, then 0.001 to 6 calibers of the diameter",
     EntryKind::kPlateThickness, "inches"},
};

constexpr bool InputsInOrder() {
  for (std::size_t index = 0; index < std::size(kInputs); ++index) {
    if (static_cast<std::size_t>(kInputs[index].input) != index) return false;
  }
  return true;
}
static_assert(InputsInOrder());

// The definition of a known input; empty for a value outside the enum.
const InputDefinition* FindDefinition(Input input) {
  const auto index = static_cast<std::size_t>(input);
  return index < std::size(kInputs) ? &kInputs[index] : nullptr;
}

const InputDefinition& Definition(Input input) {
  const InputDefinition* definition = FindDefinition(input);
  return definition != nullptr ? *definition : kInputs[0];
}

// The non-negative floats in order of their bits.
std::uint32_t BitsOfFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOfBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string ValueText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// A single-precision value in the fewest digits that read back as it.
std::string FloatText(float value) {
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, double{value});
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

// The error of `input` given `value`: "NAME VALUE PROBLEM (accepted:
// ACCEPTED)", and its parts.
InputError Error(Input input, ErrorKind kind, double value, std::string_view problem,
                 std::string_view accepted) {
  return {.input = input,
          .kind = kind,
          .message = std::string(Definition(input).name) + " " + ValueText(value) + " " +
                     std::string(problem) + " (accepted: " + std::string(accepted) + ")",
          .value = value,
          .problem = std::string(problem),
          .accepted = std::string(accepted),
          .lowest = std::nullopt,
          .highest = std::nullopt};
}

InputError Error(Input input, ErrorKind kind, double value, std::string_view problem) {
  return Error(input, kind, value, problem, Definition(input).accepted);
}

// A kBeyondComputableRange error with the computable range found.
InputError BeyondRangeError(Input input, double value, std::string_view problem,
                            double lowest, double highest, std::string_view range) {
  const std::string_view unit = Definition(input).unit;
  InputError error = Error(input, ErrorKind::kBeyondComputableRange, value, problem,
                           std::string(unit) + (unit.empty() ? "" : ", ") + std::string(range));
  error.lowest = lowest;
  error.highest = highest;
  return error;
}

// The inputs whose only limit is "greater than 0": the figures of the
// shot bound them instead.
bool BoundedByFigures(Input input) {
  switch (input) {
    case Input::kDiameter:
    case Input::kWeight:
    case Input::kPlateQuality:
    case Input::kPlateDensity:
    case Input::kShatterNormal: return true;
    default: return false;
  }
}

// A positive value that single precision cannot hold: too large to be
// finite, or so small that it keeps fewer than 24 bits.
bool BeyondSinglePrecision(double value) {
  return std::isfinite(value) &&
         (value > kLargestFloat || (value > 0 && value < kSmallestNormalFloat));
}

// Why the entry of `input` refuses `value`, with the message.
InputError Refusal(Input input, double value) {
  if (std::isnan(value)) return Error(input, ErrorKind::kNotANumber, value, "is not a number");
  if (input == Input::kVelocity && value >= 1 && value <= kMaximumStrikingVelocityFps &&
      std::floor(value) != value) {
    return Error(input, ErrorKind::kNotWholeNumber, value, "is not a whole number");
  }
  if (BoundedByFigures(input) && std::isfinite(value) && BeyondSinglePrecision(value)) {
    const bool tooLarge = value > 1;
    return BeyondRangeError(input, value,
                            tooLarge ? "is too large: it overflows single precision"
                                     : "is too small: it vanishes in single precision",
                            kSmallestNormalFloat, kLargestFloat,
                            "at least " + FloatText(kSmallestNormalFloat) + " and at most " +
                                FloatText(kLargestFloat));
  }
  return Error(input, ErrorKind::kOutOfRange, value, "is out of range");
}

// The value the entry keeps, or the error naming the input.
Result<float> Accept(Input input, double value, const EntryBounds& bounds) {
  const std::optional<float> kept = AcceptEntryValue(Definition(input).entry, value, bounds);
  if (!kept) return Refusal(input, value);
  return *kept;
}

// The bounds of an entry whose limits depend on no other value: they are
// never read.
constexpr ImpactCase kNoOtherValues{};

// The value the entry of an input that depends on no other value keeps,
// by its rule alone; empty when it refuses it. Forms no error, for the
// callers that check many values.
std::optional<float> KeptAlone(Input input, double value) {
  return AcceptEntryValue(Definition(input).entry, value, EntryBounds{kNoOtherValues});
}

Result<float> AcceptAlone(Input input, double value) {
  return Accept(input, value, EntryBounds{kNoOtherValues});
}

const NoseRules& RulesOfNose(Nose nose) { return RulesOf(nose); }

// ------------------------------------------------- the model's range

// The nose's size scale factor at a diameter, as its model computes it.
float ScaleFactorOf(Nose nose, float diameterIn) {
  switch (nose) {
    case Nose::kFullFlat: return FullFlatScaleFactor(diameterIn);
    case Nose::kTaperedFlat: return TaperedScaleFactor(diameterIn);
  }
  return 0;
}

// The largest single-precision diameter at which the nose's size scale
// factor is still positive, found by halving between 3 inches (factor 1)
// and the largest float (negative or 0 for both noses) in the order of
// the floats' bits: about 27.68 inches full flat, 3 e^25 tapered.
float LastDiameterInModel(Nose nose) {
  std::uint32_t inside = BitsOfFloat(3.0f);
  std::uint32_t outside = BitsOfFloat(kLargestFloat);
  assert(ScaleFactorOf(nose, kLargestFloat) <= 0);
  while (inside + 1 != outside) {
    const std::uint32_t middle = inside + (outside - inside) / 2;
    if (ScaleFactorOf(nose, FloatOfBits(middle)) > 0) inside = middle;
    else outside = middle;
  }
  return FloatOfBits(inside);
}

// The same, worked out once for the life of the program.
float LargestDiameterInModel(Nose nose) {
  static const float fullFlat = LastDiameterInModel(Nose::kFullFlat);
  static const float tapered = LastDiameterInModel(Nose::kTaperedFlat);
  switch (nose) {
    case Nose::kFullFlat: return fullFlat;
    case Nose::kTaperedFlat: return tapered;
  }
  return 0;
}

// The error of a diameter beyond the model's range: from there on the
// size scale factor is 0 or negative, and so is every limit.
InputError BeyondModelRange(Nose nose, double diameterIn) {
  const float highest = LargestDiameterInModel(nose);
  const std::string noseName(NoseName(nose));
  InputError error =
      Error(Input::kDiameter, ErrorKind::kBeyondModelRange, diameterIn,
            "is beyond the model's range: the " + noseName +
                " nose's size scale factor is not positive there",
            "inches, greater than 0 and at most " + FloatText(highest));
  error.highest = highest;
  return error;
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
// a plate in calibers is checked by its rule against a diameter of 1,
// inline: every plate of a question passes here.
Result<float> AcceptPlate(double thicknessCal) {
  if (const std::optional<float> kept = AcceptPlateCalibers(thicknessCal)) return *kept;
  return Refusal(Input::kPlateThickness, thicknessCal);
}

// The velocity when one is asked for; 0 (never used) otherwise.
Result<float> AcceptVelocity(std::optional<double> velocityFps) {
  if (!velocityFps) return 0.0f;
  return AcceptAlone(Input::kVelocity, *velocityFps);
}

// A plate given in inches, as the dialogue's single-plate entry keeps it:
// the thickness rounded to 0.001 inch, and its calibers.
struct InchPlate {
  float thicknessIn = 0;
  float thicknessCal = 0;
};

// The plates in inches that the entry accepts for the diameter of
// `entered`: the thinnest and the thickest whole thousandth of an inch,
// sought by the entry's own test a few thousandths about 0.001 and 6
// calibers of the diameter. Empty when none is found there: a diameter
// below 1/6000 inch, or one so large that single precision no longer
// holds every thousandth.
std::optional<std::pair<float, float>> PlateInchesRange(const ImpactCase& entered) {
  constexpr int kSearchedThousandths = 8;
  const EntryBounds bounds{entered};
  const auto accepted = [&](double thousandths) {
    return thousandths >= 1 &&
           AcceptEntryValue(EntryKind::kPlateThickness, thousandths / 1000, bounds).has_value();
  };
  const double diameterIn = entered.projectileDiameterIn;
  double thinnest = std::max(1.0, std::floor(diameterIn) - 1);
  for (int step = 0; step < kSearchedThousandths && !accepted(thinnest); ++step) ++thinnest;
  double thickest = std::floor(6000 * diameterIn) + 2;
  for (int step = 0; step < kSearchedThousandths && !accepted(thickest); ++step) --thickest;
  if (!accepted(thinnest) || !accepted(thickest)) return std::nullopt;
  return std::pair{RoundThousandth(thinnest / 1000), RoundThousandth(thickest / 1000)};
}

// The refusal of a plate in inches, with the plates the diameter accepts
// when they can be named.
InputError PlateInchesRefusal(const ImpactCase& entered, double thicknessIn) {
  if (std::isnan(thicknessIn)) {
    return Error(Input::kPlateThicknessIn, ErrorKind::kNotANumber, thicknessIn, "is not a number");
  }
  const std::optional<std::pair<float, float>> range = PlateInchesRange(entered);
  if (!range) return Error(Input::kPlateThicknessIn, ErrorKind::kOutOfRange, thicknessIn,
                           "is out of range");
  InputError error = Error(Input::kPlateThicknessIn, ErrorKind::kOutOfRange, thicknessIn,
                           "is out of range",
                           "inches, at least " + FloatText(range->first) + " and at most " +
                               FloatText(range->second) + " after rounding to 0.001");
  error.lowest = range->first;
  error.highest = range->second;
  return error;
}

// The plate `thicknessIn` as the single-plate entry takes it for the
// diameter of `entered`: rounded to 0.001 inch, tested against 0.001 to 6
// calibers, then RoundThousandth(T / D) calibers, formed as (1000 T) / D.
Result<InchPlate> AcceptPlateInches(const ImpactCase& entered, double thicknessIn) {
  const std::optional<float> keptIn =
      AcceptEntryValue(EntryKind::kPlateThickness, thicknessIn, EntryBounds{entered});
  if (!keptIn) return PlateInchesRefusal(entered, thicknessIn);
  const float thicknessCal =
      RoundScaled(1000.0 * *keptIn / entered.projectileDiameterIn, 1000.0);
  return InchPlate{*keptIn, thicknessCal};
}

// A plate in inches alone, without a diameter: rounded to 0.001, it must
// be a positive number that some diameter accepts.
Result<float> AcceptPlateInchesAlone(double thicknessIn) {
  if (std::isnan(thicknessIn)) {
    return Error(Input::kPlateThicknessIn, ErrorKind::kNotANumber, thicknessIn, "is not a number");
  }
  const float keptIn = TypedEntryValue(EntryKind::kPlateThickness, thicknessIn);
  if (!std::isfinite(keptIn) || keptIn <= 0) {
    return Error(Input::kPlateThicknessIn, ErrorKind::kOutOfRange, thicknessIn, "is out of range");
  }
  return keptIn;
}

// ----------------------------------------------------------- the shot

// The six number inputs of a shot, in the order they are checked, with
// the field of the case that keeps each.
struct ShotInput {
  Input input;
  double given;
  float ImpactCase::* field;
};

struct ShotInputs {
  ShotInput inputs[6];
};

ShotInputs InputsOf(const ShotAndPlate& shot) {
  const double shatterNormalCal =
      shot.shatterNormalCal.value_or(RulesOfNose(shot.nose).initialShatterThicknessNormalCal);
  return {{{Input::kDiameter, shot.diameterIn, &ImpactCase::projectileDiameterIn},
           {Input::kWeight, shot.weightLb, &ImpactCase::projectileWeightLb},
           {Input::kPlateQuality, shot.plateQuality, &ImpactCase::plateQuality},
           {Input::kPlateDensity, shot.plateDensityLbPerIn3, &ImpactCase::plateDensity},
           {Input::kShatterNormal, shatterNormalCal, &ImpactCase::shatterThicknessNormalCal},
           {Input::kObliquity, shot.obliquityDeg, &ImpactCase::obliquityDeg}}};
}

// The case the dialogue starts from for the nose, before any entry.
ImpactCase InitialCase(Nose nose) {
  // Made once, as every shot starts from one of them.
  static const ImpactCase fullFlat =
      DefaultImpactCase(RulesOfNose(Nose::kFullFlat).initialShatterThicknessNormalCal);
  static const ImpactCase tapered =
      DefaultImpactCase(RulesOfNose(Nose::kTaperedFlat).initialShatterThicknessNormalCal);
  switch (nose) {
    case Nose::kFullFlat: return fullFlat;
    case Nose::kTaperedFlat: return tapered;
  }
  return DefaultImpactCase(RulesOfNose(nose).initialShatterThicknessNormalCal);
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
  ComputeDerivedValues(impact, RulesOfNose(nose).shatterThicknessScale);
  return impact;
}

// The plate `thicknessCal` (a multiple of 0.001) of a started case, as
// the first plate of a fresh run.
PlateLimits LimitsOf(const ImpactCase& impact, const LimitResult& result) {
  // Strictly above: an NBL of exactly 3500 is shown as a number.
  return {.thicknessCal = impact.plateThicknessCal,
          .thicknessIn = impact.plateThicknessIn,
          .nblActualFps = result.nblActual,
          .nblStsFps = result.nblStsDefault,
          .shattered = result.shattered == 1,
          .stsShattered = result.stsDefaultShattered == 1,
          .aboveCeilingActual = result.nblActual > kNblCeilingFps,
          .aboveCeilingSts = result.nblStsDefault > kNblCeilingFps};
}

// Sets the started case's plate to `thicknessCal` as the first plate of a
// run (SetFirstPlate), and evaluates it (EvaluateFirstPlate). The plate is
// already a multiple of 0.001 as its entry keeps it, which the rounding of
// a run's first plate leaves as it is, so only its inches are formed.
void SetFirstPlate(float thicknessCal, ImpactCase& impact) {
  impact.initialThicknessCal = thicknessCal;
  impact.finalThicknessCal = thicknessCal;
  impact.plateThicknessCal = thicknessCal;
  impact.plateThicknessIn = ThousandthsTimes(thicknessCal, impact.projectileDiameterIn);
  assert(RoundThousandth(thicknessCal) == thicknessCal);
}

void EvaluateFirstPlate(const NoseModel& model, float thicknessCal, ImpactCase& impact,
                        LimitResult& result) {
  SetFirstPlate(thicknessCal, impact);
  result = {};
  model.EvaluatePlate(impact, result);
}

// Sets the started case's plate to one given in inches, as the dialogue's
// single-plate entry leaves it, and evaluates it.
void EvaluateInchPlate(const NoseModel& model, const InchPlate& plate, ImpactCase& impact,
                       LimitResult& result) {
  impact.initialThicknessCal = plate.thicknessCal;
  impact.finalThicknessCal = plate.thicknessCal;
  impact.plateThicknessCal = plate.thicknessCal;
  impact.plateThicknessIn = plate.thicknessIn;
  result = {};
  model.EvaluatePlate(impact, result);
}

// How a shot's figures leave single precision.
enum class FigureFault { kNone, kOverflow, kVanishes };

// The thickest plate of any question, in calibers.
constexpr float kThickestPlateCal = 6;

bool Normal(float value) {
  return std::isfinite(value) && std::fabs(value) >= kSmallestNormalFloat;
}

// Whether every figure of a started case (its nose's model prepared)
// stays computable. The limits grow with the plate in magnitude, and the
// inches with it, so the thickest plate bounds every plate thinner.
FigureFault StartedFigures(const ImpactCase& started, const NoseModel& model, Nose nose) {
  ImpactCase thickest = started;
  LimitResult thick;
  EvaluateFirstPlate(model, kThickestPlateCal, thickest, thick);
  const float overflowing[] = {
      started.weightPerDiameterCubed, started.shatterThicknessCal, started.shatterThicknessIn,
      model.TaperedRun().velocityCoefficient, thickest.plateThicknessIn,
      thick.nblActual, thick.nblStsDefault};
  for (const float figure : overflowing) {
    if (!std::isfinite(figure)) return FigureFault::kOverflow;
  }
  const float positive[] = {started.projectileDiameterIn, started.projectileWeightLb,
                            started.plateQuality, started.plateDensity,
                            started.shatterThicknessNormalCal, started.weightPerDiameterCubed};
  for (const float figure : positive) {
    if (std::isinf(figure)) return FigureFault::kOverflow;
    if (!Normal(figure)) return FigureFault::kVanishes;
  }
  bool runValuesVanish = false;
  switch (nose) {
    case Nose::kFullFlat: break;
    case Nose::kTaperedFlat:
      runValuesVanish = !Normal(model.TaperedRun().velocityCoefficient);
      break;
  }
  if (started.shatterThicknessCal == 0 || thickest.plateThicknessIn == 0 || runValuesVanish) {
    return FigureFault::kVanishes;
  }
  return FigureFault::kNone;
}

// The same for an entered case.
FigureFault ShotFigures(const ImpactCase& entered, Nose nose) {
  const ImpactCase started = StartedCase(entered, nose, {}, 0);
  NoseModel model(nose);
  model.PrepareRun(started);
  return StartedFigures(started, model, nose);
}

// The float `value` stored in the case as the entry of `input` stores it:
// a value beyond single precision becomes an infinity or 0, which the
// figures then refuse.
float Stored(const ShotInput& entry) {
  return TypedEntryValue(Definition(entry.input).entry, entry.given);
}

bool Computable(ImpactCase trial, const ShotInput& entry, float value, Nose nose) {
  trial.*entry.field = value;
  return ShotFigures(trial, nose) == FigureFault::kNone;
}

// The last value from `good` towards `bad` that keeps the figures
// computable. Requires: good computable, bad not, both non-negative.
float Edge(const ImpactCase& trial, const ShotInput& entry, Nose nose, float good, float bad) {
  std::uint32_t goodBits = BitsOfFloat(good);
  std::uint32_t badBits = BitsOfFloat(bad);
  while (goodBits + 1 != badBits && badBits + 1 != goodBits) {
    const std::uint32_t middle = goodBits / 2 + badBits / 2 + (goodBits % 2 + badBits % 2) / 2;
    if (Computable(trial, entry, FloatOfBits(middle), nose)) goodBits = middle;
    else badBits = middle;
  }
  return FloatOfBits(goodBits);
}

// The error of the input whose value breaks the shot's figures, with the
// range that keeps them computable while the inputs before it keep their
// values and those after it their defaults (`trial`, the input at its
// default, is computable).
InputError BeyondComputableRange(const ImpactCase& trial, const ShotInput& entry, Nose nose,
                                 FigureFault fault) {
  const bool obliquity = entry.input == Input::kObliquity;
  const float lowest = obliquity ? 0.0f : kSmallestNormalFloat;
  // A diameter's range ends where the model's does.
  const float highest = obliquity                        ? 80.0f
                        : entry.input == Input::kDiameter ? LargestDiameterInModel(nose)
                                                          : kLargestFloat;
  const float initial = trial.*entry.field;
  const float lower = Computable(trial, entry, lowest, nose)
                          ? lowest : Edge(trial, entry, nose, initial, lowest);
  const float upper = Computable(trial, entry, highest, nose)
                          ? highest : Edge(trial, entry, nose, initial, highest);
  const bool tooLarge = entry.given > initial;
  const std::string problem =
      std::string(tooLarge ? "is too large" : "is too small") +
      (fault == FigureFault::kOverflow ? ": its figures overflow" : ": its figures vanish to 0");
  const std::string range =
      obliquity ? FloatText(lower) + " to " + FloatText(upper)
                : "at least " + FloatText(lower) + " and at most " + FloatText(upper);
  return BeyondRangeError(entry.input, entry.given, problem, lower, upper, range);
}

// The input to blame for a shot whose figures are not computable: the
// first that breaks them when the inputs are given one by one in order,
// the rest at their defaults.
InputError Culprit(const ShotInputs& shotInputs, Nose nose) {
  ImpactCase trial = InitialCase(nose);
  for (const ShotInput& entry : shotInputs.inputs) {
    ImpactCase withEntry = trial;
    withEntry.*entry.field = Stored(entry);
    const FigureFault fault = ShotFigures(withEntry, nose);
    if (fault != FigureFault::kNone) return BeyondComputableRange(trial, entry, nose, fault);
    trial = withEntry;
  }
  // Every input alone keeps the figures computable, yet not all of them
  // together; the last one completes the fault.
  const ShotInput& last = shotInputs.inputs[std::size(shotInputs.inputs) - 1];
  return Error(last.input, ErrorKind::kBeyondComputableRange, last.given,
               "leaves the shot's figures beyond single precision");
}

// The case the dialogue holds after the shot's values were typed and every
// other entry kept its initial value, in `impact`; the error of the first
// value refused, or nothing. A positive value beyond single precision
// passes the entry here and is refused with the figures; a diameter held
// in single precision is refused at once where the nose's size scale
// factor stops being positive.
std::optional<InputError> EnteredShot(const ShotAndPlate& shot, const ShotInputs& shotInputs,
                                      ImpactCase& impact) {
  if (NoseName(shot.nose).empty()) {
    return Error(Input::kNose, ErrorKind::kOutOfRange, static_cast<int>(shot.nose),
                 "is not a known nose");
  }
  impact = InitialCase(shot.nose);
  for (const ShotInput& entry : shotInputs.inputs) {
    if (BoundedByFigures(entry.input) && BeyondSinglePrecision(entry.given)) {
      impact.*entry.field = Stored(entry);
      continue;
    }
    // The error is formed only for a value refused.
    const std::optional<float> kept = KeptAlone(entry.input, entry.given);
    if (!kept) return Refusal(entry.input, entry.given);
    if (entry.input == Input::kDiameter && *kept > LargestDiameterInModel(shot.nose)) {
      return BeyondModelRange(shot.nose, entry.given);
    }
    impact.*entry.field = *kept;
  }
  return std::nullopt;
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

// Whether every figure of a report is finite.
bool ReportComputable(const PlateReport& report) {
  const std::optional<float> figures[] = {
      report.energyDensityFtlbPerIn3, report.energyDensityCos2FtlbPerIn3, report.exitAngleDeg,
      report.plugWeightLb, report.plugVelocityFps, report.projectileVelocityFps};
  return std::all_of(std::begin(figures), std::end(figures), [](const std::optional<float>& f) {
    return !f || std::isfinite(*f);
  });
}

constexpr int kGridPlates = 6000;  // 0.001 to 6 calibers by 0.001

// The report of a plate of a started case at its striking velocity.
PlateReport ReportAt(const PreparedState& state, float thicknessCal, float velocityFps) {
  ImpactCase impact = state.started;
  impact.strikingVelocity = velocityFps;
  LimitResult result;
  EvaluateFirstPlate(state.model, thicknessCal, impact, result);
  return ReportOf(impact, result, state.plugRule);
}

// The report of a plate given in inches at a striking velocity.
PlateReport ReportInchesAt(const PreparedState& state, const InchPlate& plate,
                           float velocityFps) {
  ImpactCase impact = state.started;
  impact.strikingVelocity = velocityFps;
  LimitResult result;
  EvaluateInchPlate(state.model, plate, impact, result);
  return ReportOf(impact, result, state.plugRule);
}

// The error of a plate whose report is not computable, naming `input`
// (the plate, FROM or TO), with the grid plates whose reports are.
InputError ReportBeyondRange(const PreparedState& state, Input input, double given,
                             const PlateReport& report) {
  std::optional<float> thinnest;
  std::optional<float> thickest;
  for (int plate = 1; plate <= kGridPlates; ++plate) {
    const float thicknessCal = AcceptPlate(plate / 1000.0).value();
    if (!ReportComputable(ReportAt(state, thicknessCal, report.velocityFps))) continue;
    if (!thinnest) thinnest = thicknessCal;
    thickest = thicknessCal;
  }
  const std::string velocity = FloatText(report.velocityFps) + " ft/s";
  const std::string plate = FloatText(report.limits.thicknessCal) + " caliber";
  const std::string problem =
      "is beyond the computable range: the report of " + plate +
      (report.limits.thicknessIn == 0 ? " divides by its thickness rounded to 0 inches"
                                      : " has figures that overflow");
  const std::string accepted =
      thinnest ? "calibers, reports from " + FloatText(*thinnest) + " to " +
                     FloatText(*thickest) + " for this shot at " + velocity
               : "no plate's report is computable for this shot at " + velocity;
  return Error(input, ErrorKind::kBeyondComputableRange, given, problem, accepted);
}

// One run of the dialogue: the entered case with its nose's model prepared,
// plate after plate.
class Run {
 public:
  explicit Run(const ImpactCase& impact, Nose nose)
      : impact_(impact), model_(nose), plugRule_(RulesOfNose(nose).plugRule) {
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

  // Moves the run to `place`, as its own advance would have brought it
  // there: the plate, its inches formed as the advance forms them, and
  // the STS plate's marker the plates before it left.
  void StartAt(const TablePlace& place) {
    impact_.plateThicknessCal = place.thicknessCal;
    impact_.plateThicknessIn =
        ThousandthsTimes(impact_.plateThicknessCal, impact_.projectileDiameterIn);
    result_.stsDefaultShattered = place.stsShattered ? 1.0f : 0.0f;
  }

  // Whether `place` can be a place of this run past its first row: its
  // plate and the one before it plates of the range, in order, each a
  // multiple of 0.001. (Row 0 is the run's own start.)
  [[nodiscard]] bool Holds(const TablePlace& place) const {
    const auto plate = [this](float cal) {
      return cal >= impact_.plateThicknessCal && cal <= impact_.finalThicknessCal &&
             RoundThousandth(cal) == cal;
    };
    return place.row == 0 ||
           (plate(place.thicknessCal) && plate(place.previousThicknessCal) &&
            place.previousThicknessCal < place.thicknessCal);
  }

  // Whether the STS plate shatters the shot at the plate `thicknessCal`
  // (not 0), as the model marks it.
  [[nodiscard]] bool StsShattersAt(float thicknessCal) const {
    ImpactCase impact = impact_;
    LimitResult result;
    nbl::EvaluateFirstPlate(model_, thicknessCal, impact, result);
    return result.stsDefaultShattered == 1;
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

// The error of a table's place that is not one of its plates.
InputError PlaceOutsideTable(const TablePlace& place) {
  return Error(Input::kRangeFrom, ErrorKind::kOutOfRange, place.thicknessCal,
               "is not a plate of the table past its first",
               "a place FindTableParts gives for the same shot and range");
}

// About how many plates a range holds, to make room for them at once: at
// least one, at most the whole grid and its first plate.
std::size_t PlateCount(const CheckedRange& range) {
  const double steps = std::ceil((double{range.toCal} - range.fromCal) / range.stepCal);
  return static_cast<std::size_t>(std::clamp(steps, 0.0, double{kGridPlates})) + 1;
}

bool Perforates(const PlateLimits& limits, float velocityFps) {
  return velocityFps >= limits.nblActualFps && limits.nblActualFps <= kNblCeilingFps;
}

GridPlate GridPlateOf(const PlateLimits& limits) {
  return {limits.thicknessCal, limits.thicknessIn, limits.nblActualFps};
}

// The shot entered and started as the dialogue takes it, with `model`
// (made for the shot's nose) prepared for its run: the error of the first
// bad input, or nothing. PrepareShot and CheckShot both check through it,
// so both refuse alike.
std::optional<InputError> StartShot(const ShotAndPlate& shot, ImpactCase& entered,
                                    ImpactCase& started, NoseModel& model) {
  const ShotInputs shotInputs = InputsOf(shot);
  if (std::optional<InputError> error = EnteredShot(shot, shotInputs, entered)) return error;
  started = StartedCase(entered, shot.nose, {}, 0);
  model.PrepareRun(started);
  if (StartedFigures(started, model, shot.nose) != FigureFault::kNone) {
    return Culprit(shotInputs, shot.nose);
  }
  return std::nullopt;
}

// The state of a checked shot, or the error of its first bad input. The
// shot is entered and started in the state's own room.
Result<std::shared_ptr<const PreparedState>> PrepareState(const ShotAndPlate& shot) {
  const std::shared_ptr<PreparedState> state =
      std::make_shared<PreparedState>(PreparedState{.nose = shot.nose,
                                                    .entered = {},
                                                    .started = {},
                                                    .model = NoseModel(shot.nose),
                                                    .plugRule = RulesOfNose(shot.nose).plugRule,
                                                    .run = {}});
  if (std::optional<InputError> error =
          StartShot(shot, state->entered, state->started, state->model)) {
    return *std::move(error);
  }
  state->run = RunValuesOf(state->started);
  return std::shared_ptr<const PreparedState>(state);
}

// ------------------------------------------------ where the data end

DataBounds BoundsOf(Nose nose) {
  switch (nose) {
    case Nose::kTaperedFlat:
      return {.diameterIn = {kTaperedDataDiameterIn, kTaperedDataDiameterIn},
            .weightPerDiameterCubed = {kTaperedDataWeightPerDiameterCubed,
                                       kTaperedDataWeightPerDiameterCubed},
            .obliquityDeg = {0.0f, kTaperedDataObliquityMaxDeg},
            .plateThicknessCal = {kTaperedDataPlateMinCal, kTaperedDataPlateMaxCal}};
    case Nose::kFullFlat:
      return {.diameterIn = {kFullFlatDataDiameterMinIn, kFullFlatDataDiameterMaxIn},
              .weightPerDiameterCubed = {kFullFlatDataWeightPerDiameterCubedMin,
                                         kFullFlatDataWeightPerDiameterCubedMax},
              .obliquityDeg = {0.0f, kFullFlatDataObliquityMaxDeg},
              .plateThicknessCal = {}};
  }
  return {};
}

bool InSpan(const DataSpan& span, float value) {
  return (!span.lowest || value >= *span.lowest) && (!span.highest || value <= *span.highest);
}

// A span of W/D^3 as pounds at the diameter.
DataSpan InPounds(const DataSpan& weightPerDiameterCubed, float diameterIn) {
  const double cube = std::pow(double{diameterIn}, 3);
  const auto pounds = [&](const std::optional<float>& ratio) -> std::optional<float> {
    if (!ratio) return std::nullopt;
    return static_cast<float>(double{*ratio} * cube);
  };
  return {pounds(weightPerDiameterCubed.lowest), pounds(weightPerDiameterCubed.highest)};
}

// The shot's inputs outside its model's data, with room for `platesAfter`
// plates more, so that the list is made at most once.
std::vector<OutsideData> ShotOutsideData(const PreparedState& state,
                                         std::size_t platesAfter = 0) {
  const DataBounds bounds = BoundsOf(state.nose);
  const RunValues& run = state.run;
  const bool diameterOutside = !InSpan(bounds.diameterIn, run.diameterIn);
  const bool weightOutside = !InSpan(bounds.weightPerDiameterCubed, run.weightPerDiameterCubed);
  const bool obliquityOutside = !InSpan(bounds.obliquityDeg, run.obliquityDeg);
  std::vector<OutsideData> outside;
  const std::size_t count = std::size_t{diameterOutside} + std::size_t{weightOutside} +
                            std::size_t{obliquityOutside};
  if (count == 0) return outside;
  outside.reserve(count + platesAfter);
  if (diameterOutside) outside.push_back({Input::kDiameter, run.diameterIn, bounds.diameterIn});
  if (weightOutside) {
    outside.push_back(
        {Input::kWeight, run.weightLb, InPounds(bounds.weightPerDiameterCubed, run.diameterIn)});
  }
  if (obliquityOutside) {
    outside.push_back({Input::kObliquity, run.obliquityDeg, bounds.obliquityDeg});
  }
  return outside;
}

void AddPlateOutsideData(Nose nose, Input input, float thicknessCal,
                         std::vector<OutsideData>& outside) {
  const DataSpan plates = BoundsOf(nose).plateThicknessCal;
  if (!InSpan(plates, thicknessCal)) outside.push_back({input, thicknessCal, plates});
}

}  // namespace

std::string_view Version() { return "1.2.0"; }

ShotAndPlate DefaultShotAndPlate(Nose nose) {
  const ImpactCase impact = InitialCase(nose);
  return {.nose = nose,
          .diameterIn = impact.projectileDiameterIn,
          .weightLb = impact.projectileWeightLb,
          .plateQuality = impact.plateQuality,
          .plateDensityLbPerIn3 = impact.plateDensity,
          .shatterNormalCal = impact.shatterThicknessNormalCal,
          .obliquityDeg = impact.obliquityDeg};
}

std::string_view InputName(Input input) {
  const InputDefinition* definition = FindDefinition(input);
  return definition != nullptr ? definition->name : "unknown input";
}

std::string_view AcceptedRange(Input input) {
  const InputDefinition* definition = FindDefinition(input);
  return definition != nullptr ? definition->accepted : std::string_view();
}

Result<float> AcceptInput(Input input, double value, const ThicknessRange& range) {
  if (FindDefinition(input) == nullptr || input == Input::kNose) {
    const std::string name = FindDefinition(input) != nullptr
                                 ? std::string("nose")
                                 : "input " + std::to_string(static_cast<int>(input));
    const std::string accepted =
        "diameter, weight, plate quality, plate density, shatter thickness, obliquity, "
        "plate thickness, thickness FROM, TO and STEP, striking velocity";
    return InputError{.input = input,
                      .kind = ErrorKind::kUnknownInput,
                      .message = name + " is not a number input (accepted: " + accepted + ")",
                      .value = value,
                      .problem = "is not a number input",
                      .accepted = accepted,
                      .lowest = std::nullopt,
                      .highest = std::nullopt};
  }
  switch (input) {
    case Input::kPlateThickness: return AcceptPlate(value);
    case Input::kPlateThicknessIn: return AcceptPlateInchesAlone(value);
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

bool Accepts(Input input, double value, const ThicknessRange& range) {
  switch (input) {
    // The inputs whose entries depend on no other value: their rule alone.
    case Input::kDiameter:
    case Input::kWeight:
    case Input::kPlateQuality:
    case Input::kPlateDensity:
    case Input::kShatterNormal:
    case Input::kObliquity:
    case Input::kVelocity:
      return KeptAlone(input, value).has_value();
    // A plate in calibers: the entry's rule against a diameter of 1 inch.
    case Input::kPlateThickness: return AcceptPlateCalibers(value).has_value();
    default: return AcceptInput(input, value, range).ok();
  }
}

Result<PreparedShot> PrepareShot(const ShotAndPlate& shot) {
  Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  return PreparedShot(std::move(state).value());
}

std::optional<InputError> CheckShot(const ShotAndPlate& shot) {
  ImpactCase entered;
  ImpactCase started;
  NoseModel model(shot.nose);
  return StartShot(shot, entered, started, model);
}

const RunValues& PreparedShot::Run() const { return state_->run; }

Result<PlateLimits> PreparedShot::Evaluate(double thicknessCal) const {
  const Result<float> plateCal = AcceptPlate(thicknessCal);
  if (!plateCal.ok()) return plateCal.error();
  ImpactCase impact = state_->started;
  LimitResult result;
  EvaluateFirstPlate(state_->model, plateCal.value(), impact, result);
  return LimitsOf(impact, result);
}

std::size_t PreparedShot::EvaluateMany(const double* thicknessesCal, std::size_t count,
                                       PlateLimits* limits) const {
  // The model reads the case and changes only the plate's four fields,
  // which SetFirstPlate sets afresh, so one copy serves every plate. The
  // plate's entry rule is inline here, and the model reads the values of
  // the shot alone as PrepareRun formed them.
  ImpactCase impact = state_->started;
  LimitResult result;
  const NoseModel& model = state_->model;
  for (std::size_t index = 0; index < count; ++index) {
    const std::optional<float> plateCal = AcceptPlateCalibers(thicknessesCal[index]);
    if (!plateCal) return index;
    SetFirstPlate(*plateCal, impact);
    result = {};
    model.EvaluateShotPlate(impact, result);
    limits[index] = LimitsOf(impact, result);
  }
  return count;
}

Result<PlateReport> PreparedShot::Report(double thicknessCal, double velocityFps) const {
  const Result<float> plateCal = AcceptPlate(thicknessCal);
  if (!plateCal.ok()) return plateCal.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  PlateReport report = ReportAt(*state_, plateCal.value(), velocity.value());
  if (!ReportComputable(report)) {
    return ReportBeyondRange(*state_, Input::kPlateThickness, thicknessCal, report);
  }
  return report;
}

Result<PlateLimits> PreparedShot::EvaluateInches(double thicknessIn) const {
  const Result<InchPlate> plate = AcceptPlateInches(state_->entered, thicknessIn);
  if (!plate.ok()) return plate.error();
  ImpactCase impact = state_->started;
  LimitResult result;
  EvaluateInchPlate(state_->model, plate.value(), impact, result);
  return LimitsOf(impact, result);
}

Result<PlateReport> PreparedShot::ReportInches(double thicknessIn, double velocityFps) const {
  const Result<InchPlate> plate = AcceptPlateInches(state_->entered, thicknessIn);
  if (!plate.ok()) return plate.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  PlateReport report = ReportInchesAt(*state_, plate.value(), velocity.value());
  if (!ReportComputable(report)) {
    return ReportBeyondRange(*state_, Input::kPlateThicknessIn, thicknessIn, report);
  }
  return report;
}

Result<RunValues> ComputeRunValues(const ShotAndPlate& shot) {
  const Result<PreparedShot> prepared = PrepareShot(shot);
  if (!prepared.ok()) return prepared.error();
  return prepared->Run();
}

Result<PlateLimits> EvaluatePlate(const ShotAndPlate& shot, double thicknessCal) {
  const Result<PreparedShot> prepared = PrepareShot(shot);
  if (!prepared.ok()) return prepared.error();
  return prepared->Evaluate(thicknessCal);
}

Result<PlateReport> ReportPlate(const ShotAndPlate& shot, double thicknessCal,
                                double velocityFps) {
  const Result<PreparedShot> prepared = PrepareShot(shot);
  if (!prepared.ok()) return prepared.error();
  return prepared->Report(thicknessCal, velocityFps);
}

Result<PlateLimits> EvaluatePlateInches(const ShotAndPlate& shot, double thicknessIn) {
  const Result<PreparedShot> prepared = PrepareShot(shot);
  if (!prepared.ok()) return prepared.error();
  return prepared->EvaluateInches(thicknessIn);
}

Result<PlateReport> ReportPlateInches(const ShotAndPlate& shot, double thicknessIn,
                                      double velocityFps) {
  const Result<PreparedShot> prepared = PrepareShot(shot);
  if (!prepared.ok()) return prepared.error();
  return prepared->ReportInches(thicknessIn, velocityFps);
}

Result<Table> ComputeTable(const ShotAndPlate& shot, const ThicknessRange& range,
                           std::optional<double> velocityFps) {
  return ComputeTablePart(shot, range, velocityFps, TablePlace{},
                          std::numeric_limits<std::size_t>::max());
}

Result<TableParts> FindTableParts(const ShotAndPlate& shot, const ThicknessRange& range,
                                  std::size_t rowsApart) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  rowsApart = std::max<std::size_t>(rowsApart, 1);
  const class Run run(StartedCase(state.value()->entered, shot.nose, plates.value(), 0),
                      shot.nose);
  TableParts parts;
  parts.starts.reserve(PlateCount(plates.value()) / rowsApart + 1);
  // The plates alone, advanced as the run advances them.
  ImpactCase impact = run.Impact();
  float previousCal = 0;
  for (std::size_t row = 0;; ++row) {
    if (row % rowsApart == 0) {
      parts.starts.push_back({.row = row,
                              .thicknessCal = impact.plateThicknessCal,
                              .previousThicknessCal = previousCal,
                              .stsShattered = previousCal != 0 && run.StsShattersAt(previousCal)});
    }
    if (impact.plateThicknessCal >= impact.finalThicknessCal) {
      parts.rowCount = row + 1;
      return parts;
    }
    previousCal = impact.plateThicknessCal;
    impact.plateThicknessCal = NextThicknessCal(impact);
  }
}

Result<TableParts> FindTableParts(const ShotAndPlate& shot, const ThicknessRange& range,
                                  const TableParts& sameRange) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  const class Run run(StartedCase(state.value()->entered, shot.nose, plates.value(), 0),
                      shot.nose);
  TableParts parts = sameRange;
  for (TablePlace& place : parts.starts) {
    if (!run.Holds(place)) return PlaceOutsideTable(place);
    place.stsShattered = place.row != 0 && place.previousThicknessCal != 0 &&
                         run.StsShattersAt(place.previousThicknessCal);
  }
  return parts;
}

Result<Table> ComputeTablePart(const ShotAndPlate& shot, const ThicknessRange& range,
                               std::optional<double> velocityFps, const TablePlace& start,
                               std::size_t rowCount) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const PreparedState& prepared = *state.value();
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  class Run run(StartedCase(prepared.entered, shot.nose, plates.value(), velocity.value()),
                shot.nose);
  if (start.row != 0) {
    if (!run.Holds(start)) return PlaceOutsideTable(start);
    run.StartAt(start);
  }
  const bool withReport = velocityFps.has_value();
  Table table{.run = RunValuesOf(run.Impact()), .rows = {}};
  table.rows.reserve(std::min(rowCount, PlateCount(plates.value())));
  for (std::size_t rows = 0; rows < rowCount; ++rows) {
    TableRow row = run.EvaluateRow(withReport);
    if (row.report && !ReportComputable(*row.report)) {
      // A report's figures overflow towards one end of the grid: thin
      // plates for the energy density, thick ones for the plug.
      const bool thin = row.limits.thicknessIn == 0 || row.limits.thicknessCal < 3;
      return ReportBeyondRange(prepared, thin ? Input::kRangeFrom : Input::kRangeTo,
                               thin ? range.fromCal : range.toCal, *row.report);
    }
    table.rows.push_back(std::move(row));
    if (run.AtLastPlate()) break;
    run.Advance();
  }
  return table;
}

DataBounds DataBoundsOf(Nose nose) { return BoundsOf(nose); }

Result<std::vector<OutsideData>> DataRange(const ShotAndPlate& shot) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  return ShotOutsideData(*state.value());
}

Result<std::vector<OutsideData>> DataRange(const ShotAndPlate& shot, double thicknessCal) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const Result<float> plateCal = AcceptPlate(thicknessCal);
  if (!plateCal.ok()) return plateCal.error();
  std::vector<OutsideData> outside = ShotOutsideData(*state.value(), 1);
  AddPlateOutsideData(shot.nose, Input::kPlateThickness, plateCal.value(), outside);
  return outside;
}

Result<std::vector<OutsideData>> DataRange(const ShotAndPlate& shot,
                                           const ThicknessRange& range) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  std::vector<OutsideData> outside = ShotOutsideData(*state.value(), 2);
  AddPlateOutsideData(shot.nose, Input::kRangeFrom, plates.value().fromCal, outside);
  AddPlateOutsideData(shot.nose, Input::kRangeTo, plates.value().toCal, outside);
  return outside;
}

std::vector<OutsideData> PreparedShot::OutsideOfData() const { return ShotOutsideData(*state_); }

Result<std::vector<OutsideData>> PreparedShot::OutsideOfData(double thicknessCal) const {
  const Result<float> plateCal = AcceptPlate(thicknessCal);
  if (!plateCal.ok()) return plateCal.error();
  std::vector<OutsideData> outside = ShotOutsideData(*state_, 1);
  AddPlateOutsideData(state_->nose, Input::kPlateThickness, plateCal.value(), outside);
  return outside;
}

Result<std::vector<OutsideData>> PreparedShot::OutsideOfData(const ThicknessRange& range) const {
  const Result<CheckedRange> plates = AcceptRange(range);
  if (!plates.ok()) return plates.error();
  std::vector<OutsideData> outside = ShotOutsideData(*state_, 2);
  AddPlateOutsideData(state_->nose, Input::kRangeFrom, plates.value().fromCal, outside);
  AddPlateOutsideData(state_->nose, Input::kRangeTo, plates.value().toCal, outside);
  return outside;
}

Result<PerforationAnswer> FindPerforatedPlates(const ShotAndPlate& shot, double velocityFps) {
  const Result<std::shared_ptr<const PreparedState>> state = PrepareState(shot);
  if (!state.ok()) return state.error();
  const Result<float> velocity = AcceptVelocity(velocityFps);
  if (!velocity.ok()) return velocity.error();
  class Run run(StartedCase(state.value()->entered, shot.nose, {}, velocity.value()),
                shot.nose);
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
