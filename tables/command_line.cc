#include "tables/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/limit_texts.h"
#include "core/material_presets.h"
#include "core/nbl_core.h"
#include "core/nose_names.h"
#include "core/number_reading.h"
#include "tables/plain_number.h"
#include "tables/units.h"

using nbl::detail::ReadWholeNumber;

namespace {

enum class OptionId {
  kNose, kUnits, kDiameter, kWeight, kQuality, kDensity, kMaterial, kShatter, kShots, kObliquity,
  kThickness, kPlate, kPlateIn, kPlateMm, kVelocity, kPerforatedBy, kFormat, kOutput, kPlot,
  kQuiet, kHelp, kVersion,
};

struct OptionDefinition {
  OptionId id;
  std::string_view name;       // without the leading "--"
  std::string_view valueName;  // empty: the option takes no value
  std::string_view meaning;
  std::string_view accepted;   // in messages and the help
  // With metric units, for a value in a metric unit; empty: as above.
  std::string_view metricValueName = {};
  std::string_view metricAccepted = {};
  std::string_view shortName = {};  // "-h"; empty: none
};

constexpr nbl::detail::FormedText kObliquityAccepted =
    nbl::detail::FormedText("degrees, ") + nbl::detail::kObliquityRangeText +
    ", one or more separated by commas";
constexpr nbl::detail::FormedText kVelocityAccepted =
    nbl::detail::FormedText("feet/second, ") + nbl::detail::kWholeVelocityRangeText;

constexpr std::string_view kUnitsMeaning =
    "units of the values given and written: english (inches, pounds, pounds per cubic "
    "inch, feet/second) or metric (--diameter in mm, --weight in kg, --density in "
    "kg/m3, --velocity and --perforated-by in m/s; every value written in mm, kg, kg/m3, "
    "m/s or J/cm3); calibers and degrees stay";

constexpr std::string_view kShotsMeaning =
    "read a list of shots, one a row, from the CSV file FILE (- for standard input) and "
    "answer for each: a header row names its columns among name, nose, diameter, "
    "weight, quality, density, material and shatter; a column or cell left out takes the value "
    "of the option, values in --units; each output row begins with the shot's values";

constexpr std::string_view kPerforatedByMeaning =
    "instead of a table, which plates of 0.001 to 6 calibers by 0.001 (inches = CAL x D "
    "rounded to 0.001) each striking velocity perforates, one row per obliquity, the "
    "velocities in the order given; not with --thickness, --plate, --plate-in, "
    "--velocity or --plot";

constexpr std::string_view kPlateInMeaning =
    "plates instead of --thickness, each a row, as the dialogue's single-plate entry "
    "takes them: its calibers are T / D rounded to 0.001; English units only (metric: "
    "--plate-mm)";

constexpr std::string_view kPlateMmMeaning =
    "with --units metric, plates as --plate-in takes them";



// In the order of the help, which is also the order values are checked:
// the units before every value given in them.
constexpr OptionDefinition kOptions[] = {
    {OptionId::kNose, "nose", "full|tapered",
     "nose shape: full as in corvane, tapered as in tessary", "full or tapered"},
    {OptionId::kUnits, "units", "english|metric", kUnitsMeaning, "english or metric"},
    {OptionId::kDiameter, "diameter", "IN", "projectile diameter",
     "inches, greater than 0", "MM", "millimetres, greater than 0"},
    {OptionId::kWeight, "weight", "LB", "projectile total weight",
     "pounds, greater than 0", "KG", "kilograms, greater than 0"},
    {OptionId::kQuality, "quality", "QA",
     "plate quality factor, multiplies the STS limit (1 is STS)", "greater than 0"},
    {OptionId::kDensity, "density", "LB/IN3", "plate density",
     "pounds per cubic inch, greater than 0", "KG/M3",
     "kilograms per cubic metre, greater than 0"},
    {OptionId::kMaterial, "material", "NAME",
     "instead of --density, the density of a common plate material in pounds per cubic "
     "inch:",
     ""},
    {OptionId::kShatter, "shatter", "CAL", "right-angles shatter thickness",
     "calibers, greater than 0"},
    {OptionId::kShots, "shots", "FILE|-", kShotsMeaning, "a file name, or - for standard input"},
    {OptionId::kObliquity, "obliquity", "DEG[,DEG...]|FROM:TO:STEP",
     "obliquities, each a table of its own; FROM:TO:STEP gives FROM, FROM + STEP, ... "
     "and TO exactly last, with STEP from 0.01 to TO - FROM",
     kObliquityAccepted},
    {OptionId::kThickness, "thickness", "FROM:TO:STEP",
     "plates from FROM to TO by STEP, the last plate exactly TO",
     "calibers: FROM 0 to 2, TO FROM + 0.001 to 6, STEP 0.001 to TO - FROM, "
     "each rounded to 0.001"},
    {OptionId::kPlate, "plate", "CAL[,CAL...]",
     "plates instead of --thickness, each a row; its thickness in inches is CAL x D "
     "rounded to 0.001",
     "calibers, 0.001 to 6, rounded to 0.001"},
    {OptionId::kPlateIn, "plate-in", "IN[,IN...]", kPlateInMeaning,
     "inches, rounded to 0.001, then 0.001 to 6 calibers of the diameter"},
    {OptionId::kPlateMm, "plate-mm", "MM[,MM...]", kPlateMmMeaning,
     "millimetres, as inches rounded to 0.001, then 0.001 to 6 calibers of the diameter"},
    {OptionId::kVelocity, "velocity", "FPS[,FPS...]",
     "striking velocities; adds the single-plate report's values to every row, the "
     "tables of each velocity in turn in the order given",
     kVelocityAccepted, "MPS", kMetricVelocityAccepted},
    {OptionId::kPerforatedBy, "perforated-by", "FPS[,FPS...]", kPerforatedByMeaning,
     kVelocityAccepted, "MPS", kMetricVelocityAccepted},
    {OptionId::kFormat, "format", "text|csv|json",
     "text: tables for people, per obliquity, at most 80 columns wide; csv: RFC 4180 with a header row "
     "and CRLF line ends; json: one object with the inputs and an array of rows",
     "text, csv or json"},
    {OptionId::kOutput, "output", "FILE",
     "write the tables to FILE instead of standard output (- for standard output)",
     "a file name, or - for standard output", {}, {}, "-o"},
    {OptionId::kPlot, "plot", "FILE.svg|-",
     "also write an SVG chart of both limits against thickness to FILE.svg; - writes "
     "it to standard output instead of the tables, which then go only to --output",
     "a file name ending in .svg, or - for standard output"},
    {OptionId::kQuiet, "quiet", "",
     "write no note on standard error when an input lies outside the model's data", ""},
    {OptionId::kHelp, "help", "", "print this text and exit", "", {}, {}, "-h"},
    {OptionId::kVersion, "version", "", "print the version and exit", "", {}, {}, "-V"},
};

constexpr std::size_t kOptionCount = std::size(kOptions);

// Definition() finds an option by its id as an index.
constexpr bool OptionsInIdOrder() {
  for (std::size_t index = 0; index < kOptionCount; ++index) {
    if (static_cast<std::size_t>(kOptions[index].id) != index) return false;
  }
  return true;
}
static_assert(OptionsInIdOrder());

const OptionDefinition& Definition(OptionId id) { return kOptions[static_cast<std::size_t>(id)]; }

std::string OptionName(OptionId id) { return "--" + std::string(Definition(id).name); }

// The material presets' words, "steel, aluminium or titanium", each
// followed by its density when `densities` is set.
std::string MaterialList(bool densities) {
  std::string text;
  const std::size_t count = std::size(nbl::detail::kMaterialPresets);
  for (std::size_t index = 0; index < count; ++index) {
    const nbl::detail::MaterialPreset& preset = nbl::detail::kMaterialPresets[index];
    if (index > 0) text += index + 1 < count ? ", " : " or ";
    text += preset.key;
    if (densities) text += " " + PlainNumber(static_cast<float>(preset.densityLbPerIn3));
  }
  return text;
}

// What --material accepts: the presets' words.
std::string_view MaterialWords() {
  static const std::string kWords = MaterialList(false);
  return kWords;
}

// What an option accepts, and its value's name, in the given units.
std::string_view Accepted(OptionId id, Units units) {
  if (id == OptionId::kMaterial) return MaterialWords();
  const OptionDefinition& option = Definition(id);
  return units == Units::kMetric && !option.metricAccepted.empty() ? option.metricAccepted
                                                                   : option.accepted;
}
std::string_view ValueName(OptionId id, Units units) {
  const OptionDefinition& option = Definition(id);
  return units == Units::kMetric && !option.metricValueName.empty() ? option.metricValueName
                                                                    : option.valueName;
}

// The raw values as given, by option.
using RawValues = std::array<std::optional<std::string_view>, kOptionCount>;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Fault(OptionId id, std::string_view what, std::string_view text,
                  std::string_view problem, std::string_view accepted) {
  std::string line = OptionName(id) + ": ";
  if (!what.empty()) line += std::string(what) + " ";
  return line + Quoted(text) + " " + std::string(problem) + " (accepted: " +
         std::string(accepted) + ")";
}

// One number of an option's value, as given; the fault names the option,
// which of its numbers it is (`what`, may be empty) and what it accepts.
std::optional<double> ReadGiven(OptionId id, std::string_view what, std::string_view text,
                                std::string_view accepted, std::string& error) {
  const std::optional<double> given = ReadWholeNumber(text);
  if (!given) error = Fault(id, what, text, "is not a number", accepted);
  return given;
}

// The input the core rejects when `value` (in the model's unit) is given
// for `input`: that input, or another value of `range` checked before it;
// empty when the core accepts it.
std::optional<nbl::Input> Rejected(nbl::Input input, double value,
                                   const nbl::ThicknessRange& range = {}) {
  const nbl::Result<float> kept = nbl::AcceptInput(input, value, range);
  if (kept.ok()) return std::nullopt;
  return kept.error().input;
}

bool OutOfRange(OptionId id, std::string_view what, std::string_view text,
                std::string_view accepted, std::string& error) {
  error = Fault(id, what, text, "is out of range", accepted);
  return false;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a list reads more naturally as one number written with a
// decimal comma: two items of digits alone, the second of one or two
// digits, no greater than the first or with a leading zero ("22,5",
// "1500,5", "2,05"). A list in rising order ("0,30"), one whose second
// item has three digits or more ("2200,1500"), one of three or more items,
// and one written with a blank after the comma ("22, 5") is a list.
bool LooksLikeCommaDecimal(std::string_view text) {
  const std::vector<std::string_view> items = Split(text, ',');
  if (items.size() != 2 || !IsDigits(items[0]) || !IsDigits(items[1])) return false;
  if (items[1].size() > 2) return false;
  if (items[1].size() > 1 && items[1].front() == '0') return true;
  const std::optional<double> first = ReadWholeNumber(items[0]);
  const std::optional<double> second = ReadWholeNumber(items[1]);
  return first && second && *second <= *first;
}

// The fault of a list that looks like one number with a decimal comma.
std::string CommaDecimalFault(OptionId id, std::string_view text) {
  const std::vector<std::string_view> items = Split(text, ',');
  return OptionName(id) + ": " + Quoted(text) +
         " looks like a number with a decimal comma (accepted: a decimal point, as in " +
         std::string(items[0]) + "." + std::string(items[1]) + "; for the two values " +
         std::string(items[0]) + " and " + std::string(items[1]) + ", write " +
         Quoted(std::string(items[0]) + ", " + std::string(items[1])) + ")";
}

// The items of a list separated by commas; blanks around an item are
// dropped when there are several (a single value keeps the number rule).
std::vector<std::string_view> ListItems(std::string_view text) {
  std::vector<std::string_view> items = Split(text, ',');
  if (items.size() < 2) return items;
  for (std::string_view& item : items) {
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  }
  return items;
}

// The values that need no other value to be checked, and what each
// measures: the given number is converted from the request's units first.
struct SimpleValue {
  OptionId id;
  nbl::Input input;
  Quantity quantity;
  std::optional<double> TableRequest::* field;
};

constexpr SimpleValue kSimpleValues[] = {
    {OptionId::kDiameter, nbl::Input::kDiameter, Quantity::kLength, &TableRequest::diameterIn},
    {OptionId::kWeight, nbl::Input::kWeight, Quantity::kMass, &TableRequest::weightLb},
    {OptionId::kQuality, nbl::Input::kPlateQuality, Quantity::kPlain,
     &TableRequest::plateQuality},
    {OptionId::kDensity, nbl::Input::kPlateDensity, Quantity::kDensity,
     &TableRequest::plateDensityLbPerIn3},
    {OptionId::kShatter, nbl::Input::kShatterNormal, Quantity::kPlain,
     &TableRequest::shatterNormalCal},
    {OptionId::kVelocity, nbl::Input::kVelocity, Quantity::kVelocity,
     &TableRequest::velocityFps},
    {OptionId::kPerforatedBy, nbl::Input::kVelocity, Quantity::kVelocity,
     &TableRequest::perforatedByFps},
};

// The value of `text` in the model's unit, in `value`; false with `error`
// set when it is not accepted. (A flag and a value apart, not an optional:
// every cell of a list of shots passes here.)
bool CheckedSimpleValue(const SimpleValue& simple, std::string_view text, Units units,
                        double& value, std::string& error) {
  double given = 0;
  if (!ReadWholeNumber(text, given)) {
    error = Fault(simple.id, {}, text, "is not a number", Accepted(simple.id, units));
    return false;
  }
  // A velocity is a whole number of feet/second: a metric one is rounded.
  value = simple.quantity == Quantity::kVelocity ? ToModelVelocityFps(units, given)
                                                 : ToModelUnits(units, simple.quantity, given);
  // Most values are accepted; the error is formed only for the rest.
  if (nbl::Accepts(simple.input, value)) return true;
  const std::string_view accepted = Accepted(simple.id, units);
  const nbl::Result<float> kept = nbl::AcceptInput(simple.input, value);
  switch (kept.error().kind) {
    case nbl::ErrorKind::kNone:
    // A value beyond single precision is left to the core's check of the
    // whole shot, which names the range that keeps its figures finite.
    case nbl::ErrorKind::kBeyondComputableRange:
    // A diameter's model range depends on the nose, which the whole shot's
    // check knows; a value alone never meets it.
    case nbl::ErrorKind::kBeyondModelRange: break;
    case nbl::ErrorKind::kNotWholeNumber:
      error = Fault(simple.id, {}, text, "is not a whole number", accepted);
      return false;
    case nbl::ErrorKind::kNotANumber:
    case nbl::ErrorKind::kOutOfRange:
    case nbl::ErrorKind::kUnknownInput:
      return OutOfRange(simple.id, {}, text, accepted, error);
  }
  return true;
}

bool CheckSimpleValue(const SimpleValue& simple, std::string_view text, TableRequest& request,
                      std::string& error) {
  double value = 0;
  if (!CheckedSimpleValue(simple, text, request.units, value, error)) return false;
  request.*simple.field = value;
  return true;
}

// The obliquities FROM:TO:STEP: FROM, FROM + STEP, ... below TO, and TO
// itself last, as a table's plates run.
bool CheckObliquityRange(std::string_view text, TableRequest& request, std::string& error) {
  const std::vector<std::string_view> texts = Split(text, ':');
  constexpr nbl::detail::FormedText kRangeAccepted =
      nbl::detail::FormedText("degrees: FROM ") + nbl::detail::kObliquityRangeText +
      ", TO greater than FROM up to " + nbl::detail::kMaximumObliquityText +
      ", STEP 0.01 to TO - FROM";
  if (texts.size() != 3) {
    error = Fault(OptionId::kObliquity, {}, text, "is not FROM:TO:STEP", kRangeAccepted);
    return false;
  }
  constexpr std::string_view kWhat[] = {"FROM", "TO", "STEP"};
  double values[3] = {};
  for (std::size_t index = 0; index < 3; ++index) {
    const std::optional<double> value =
        ReadGiven(OptionId::kObliquity, kWhat[index], texts[index], kRangeAccepted, error);
    if (!value) return false;
    values[index] = *value;
  }
  const double fromDeg = values[0], toDeg = values[1], stepDeg = values[2];
  const bool fromGood = !Rejected(nbl::Input::kObliquity, fromDeg);
  const bool toGood = !Rejected(nbl::Input::kObliquity, toDeg) && toDeg > fromDeg;
  const bool stepGood = stepDeg >= 0.01 && stepDeg <= toDeg - fromDeg;
  for (std::size_t index = 0; index < 3; ++index) {
    if (!(index == 0 ? fromGood : index == 1 ? toGood : stepGood)) {
      return OutOfRange(OptionId::kObliquity, kWhat[index], texts[index], kRangeAccepted, error);
    }
  }
  request.obliquitiesDeg.clear();
  // Each obliquity from FROM by a whole number of steps, so that no
  // error gathers; one closer to TO than a millionth of a step is TO.
  for (double count = 0;; ++count) {
    const double obliquityDeg = fromDeg + count * stepDeg;
    if (obliquityDeg >= toDeg - stepDeg * 1e-6) break;
    request.obliquitiesDeg.push_back(obliquityDeg);
  }
  request.obliquitiesDeg.push_back(toDeg);
  return true;
}

bool CheckObliquities(std::string_view text, TableRequest& request, std::string& error) {
  if (text.find(':') != std::string_view::npos) return CheckObliquityRange(text, request, error);
  const std::string_view accepted = Accepted(OptionId::kObliquity, request.units);
  request.obliquitiesDeg.clear();
  for (const std::string_view item : ListItems(text)) {
    const std::optional<double> obliquityDeg =
        ReadGiven(OptionId::kObliquity, {}, item, accepted, error);
    if (!obliquityDeg) return false;
    if (Rejected(nbl::Input::kObliquity, *obliquityDeg)) {
      return OutOfRange(OptionId::kObliquity, {}, item, accepted, error);
    }
    request.obliquitiesDeg.push_back(*obliquityDeg);
  }
  return true;
}

// FROM, TO and STEP as the initial-thickness, final-thickness and step
// entries of a multi-plate run take them: each is read and checked in
// turn against the ones before it. The core checks a range in that order,
// so a value is out of range exactly when the core rejects that value;
// the values not yet read keep their defaults meanwhile.
bool CheckThicknessRange(std::string_view text, TableRequest& request, std::string& error) {
  const std::vector<std::string_view> texts = Split(text, ':');
  if (texts.size() != 3) {
    error = Fault(OptionId::kThickness, {}, text, "is not FROM:TO:STEP",
                  Accepted(OptionId::kThickness, request.units));
    return false;
  }
  const struct {
    std::string_view what;
    nbl::Input input;
    double nbl::ThicknessRange::* field;
    std::string_view accepted;
  } rangeValues[] = {
      {"FROM", nbl::Input::kRangeFrom, &nbl::ThicknessRange::fromCal, "calibers, 0 to 2"},
      {"TO", nbl::Input::kRangeTo, &nbl::ThicknessRange::toCal,
       "calibers, FROM + 0.001 to 6, after rounding to 0.001"},
      {"STEP", nbl::Input::kRangeStep, &nbl::ThicknessRange::stepCal,
       "calibers, 0.001 to TO - FROM"},
  };
  nbl::ThicknessRange range;
  for (std::size_t index = 0; index < std::size(rangeValues); ++index) {
    const auto& rangeValue = rangeValues[index];
    const std::optional<double> givenCal = ReadGiven(OptionId::kThickness, rangeValue.what,
                                                     texts[index], rangeValue.accepted, error);
    if (!givenCal) return false;
    range.*rangeValue.field = *givenCal;
    if (Rejected(rangeValue.input, *givenCal, range) == rangeValue.input) {
      return OutOfRange(OptionId::kThickness, rangeValue.what, texts[index], rangeValue.accepted,
                        error);
    }
  }
  request.range = range;
  return true;
}

bool CheckPlates(std::string_view text, TableRequest& request, std::string& error) {
  const std::string_view accepted = Accepted(OptionId::kPlate, request.units);
  for (const std::string_view item : ListItems(text)) {
    const std::optional<double> plateCal = ReadGiven(OptionId::kPlate, {}, item, accepted, error);
    if (!plateCal) return false;
    if (Rejected(nbl::Input::kPlateThickness, *plateCal)) {
      return OutOfRange(OptionId::kPlate, {}, item, accepted, error);
    }
    request.platesCal.push_back(*plateCal);
  }
  return true;
}

// Plates in inches (--plate-in) or millimetres (--plate-mm), kept in
// inches. Alone a plate must round to a positive number of thousandths
// of an inch; the shot's check judges it against the diameter.
bool CheckPlatesIn(OptionId id, std::string_view text, TableRequest& request,
                   std::string& error) {
  const std::string_view accepted = Accepted(id, request.units);
  for (const std::string_view item : ListItems(text)) {
    const std::optional<double> given = ReadGiven(id, {}, item, accepted, error);
    if (!given) return false;
    const double plateIn =
        id == OptionId::kPlateMm ? ToModelUnits(Units::kMetric, Quantity::kLength, *given) : *given;
    if (Rejected(nbl::Input::kPlateThicknessIn, plateIn)) {
      return OutOfRange(id, {}, item, accepted, error);
    }
    request.platesIn.push_back(plateIn);
  }
  return true;
}

// Striking velocities (--velocity, --perforated-by), each read as the
// option's single value is; the first also stands in the request.
bool CheckVelocities(OptionId id, std::string_view text, CommandLine& commandLine,
                     std::string& error) {
  const bool table = id == OptionId::kVelocity;
  std::vector<double>& velocitiesFps =
      table ? commandLine.velocitiesFps : commandLine.perforatedByFps;
  for (const SimpleValue& simple : kSimpleValues) {
    if (simple.id != id) continue;
    for (const std::string_view item : ListItems(text)) {
      double velocityFps = 0;
      if (!CheckedSimpleValue(simple, item, commandLine.request.units, velocityFps, error)) {
        return false;
      }
      velocitiesFps.push_back(velocityFps);
    }
  }
  (table ? commandLine.request.velocityFps : commandLine.request.perforatedByFps) =
      velocitiesFps.front();
  return true;
}

bool EndsWithSvg(std::string_view text) {
  if (text.size() <= 4) return false;
  std::string end(text.substr(text.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".svg";
}

bool CheckWord(OptionId id, std::string_view text, std::string& error) {
  error = Fault(id, {}, text, "is not accepted", Accepted(id, Units::kEnglish));
  return false;
}

// The presets' word nearest to an unknown one, as for an unknown option.
std::optional<std::string_view> NearestMaterial(std::string_view text);

// A material preset's density, in the model's unit; an unknown word is
// refused with the words accepted and the nearest of them.
std::optional<double> MaterialDensity(std::string_view text, std::string& error) {
  if (const nbl::detail::MaterialPreset* preset = nbl::detail::MaterialOfKey(text)) {
    return preset->densityLbPerIn3;
  }
  std::string accepted(MaterialWords());
  if (const std::optional<std::string_view> nearest = NearestMaterial(text)) {
    accepted += "; did you mean " + std::string(*nearest) + "?";
  }
  error = Fault(OptionId::kMaterial, {}, text, "is not accepted", accepted);
  return std::nullopt;
}

bool CheckMaterial(std::string_view text, TableRequest& request, std::string& error) {
  const std::optional<double> densityLbPerIn3 = MaterialDensity(text, error);
  if (!densityLbPerIn3) return false;
  request.plateDensityLbPerIn3 = *densityLbPerIn3;
  return true;
}

bool CheckNose(std::string_view text, TableRequest& request, std::string& error) {
  const std::optional<nbl::Nose> nose = nbl::detail::NoseOfKey(text);
  if (!nose) return CheckWord(OptionId::kNose, text, error);
  request.nose = *nose;
  return true;
}

std::optional<Units> UnitsNamed(std::string_view text) {
  if (text == "english") return Units::kEnglish;
  if (text == "metric") return Units::kMetric;
  return std::nullopt;
}

bool CheckUnits(std::string_view text, TableRequest& request, std::string& error) {
  const std::optional<Units> units = UnitsNamed(text);
  if (!units) return CheckWord(OptionId::kUnits, text, error);
  request.units = *units;
  return true;
}

bool CheckFormat(std::string_view text, OutputFormat& format, std::string& error) {
  if (text == "text") format = OutputFormat::kText;
  else if (text == "csv") format = OutputFormat::kCsv;
  else if (text == "json") format = OutputFormat::kJson;
  else return CheckWord(OptionId::kFormat, text, error);
  return true;
}

bool CheckValue(OptionId id, std::string_view text, CommandLine& commandLine,
                std::string& error) {
  TableRequest& request = commandLine.request;
  switch (id) {
    case OptionId::kNose: return CheckNose(text, request, error);
    case OptionId::kMaterial: return CheckMaterial(text, request, error);
    case OptionId::kUnits: return CheckUnits(text, request, error);
    case OptionId::kObliquity: return CheckObliquities(text, request, error);
    case OptionId::kThickness: return CheckThicknessRange(text, request, error);
    case OptionId::kPlate: return CheckPlates(text, request, error);
    case OptionId::kPlateIn:
    case OptionId::kPlateMm: return CheckPlatesIn(id, text, request, error);
    case OptionId::kVelocity:
    case OptionId::kPerforatedBy: return CheckVelocities(id, text, commandLine, error);
    case OptionId::kFormat: return CheckFormat(text, commandLine.format, error);
    case OptionId::kOutput:
      if (text.empty()) return CheckWord(id, text, error);
      commandLine.outputPath = std::string(text);
      return true;
    case OptionId::kPlot:
      if (text != "-" && !EndsWithSvg(text)) return CheckWord(id, text, error);
      commandLine.plotPath = std::string(text);
      return true;
    case OptionId::kQuiet: commandLine.quiet = true; return true;
    case OptionId::kShots:
      if (text.empty()) return CheckWord(id, text, error);
      commandLine.shotsPath = std::string(text);
      return true;
    default: break;
  }
  for (const SimpleValue& simple : kSimpleValues) {
    if (simple.id == id) return CheckSimpleValue(simple, text, request, error);
  }
  return true;
}

ParsedCommandLine BadArguments(std::string error) {
  return {.action = CommandAction::kBadArguments, .commandLine = {}, .error = std::move(error)};
}

const OptionDefinition* FindOption(std::string_view name) {
  for (const OptionDefinition& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool Given(const RawValues& raw, OptionId id) {
  return raw[static_cast<std::size_t>(id)].has_value();
}

// The inverse question takes no plates and no table velocity: the first
// of them given excludes it.
std::optional<std::string> PerforatedByConflict(const RawValues& raw) {
  for (const OptionId other : {OptionId::kThickness, OptionId::kPlate, OptionId::kPlateIn,
                               OptionId::kPlateMm, OptionId::kVelocity, OptionId::kPlot}) {
    if (Given(raw, other)) {
      return OptionName(OptionId::kPerforatedBy) + " and " + OptionName(other) +
             " exclude each other (accepted: one of them)";
    }
  }
  return std::nullopt;
}

// The options whose value is a list separated by commas.
bool TakesList(OptionId id) {
  switch (id) {
    case OptionId::kObliquity:
    case OptionId::kPlate:
    case OptionId::kPlateIn:
    case OptionId::kPlateMm:
    case OptionId::kVelocity:
    case OptionId::kPerforatedBy: return true;
    default: return false;
  }
}

// Plates in inches belong to English units and in millimetres to metric.
std::optional<std::string> UnitsFault(const RawValues& raw, Units units) {
  if (units == Units::kMetric && Given(raw, OptionId::kPlateIn)) {
    return "--plate-in is in inches, not with --units metric (accepted: --plate-mm MM[,MM...])";
  }
  if (units == Units::kEnglish && Given(raw, OptionId::kPlateMm)) {
    return "--plate-mm is in millimetres, only with --units metric (accepted: --plate-in "
           "IN[,IN...], or --units metric)";
  }
  return std::nullopt;
}

// Checks the gathered values in the order of the help.
ParsedCommandLine CheckValues(const RawValues& raw) {
  ParsedCommandLine parsed;
  std::string error;
  for (const OptionDefinition& option : kOptions) {
    const std::optional<std::string_view>& text = raw[static_cast<std::size_t>(option.id)];
    if (!text) continue;
    if (TakesList(option.id) && LooksLikeCommaDecimal(*text)) {
      return BadArguments(CommaDecimalFault(option.id, *text));
    }
    if (!CheckValue(option.id, *text, parsed.commandLine, error)) return BadArguments(error);
  }
  if (Given(raw, OptionId::kDensity) && Given(raw, OptionId::kMaterial)) {
    return BadArguments("--density and --material exclude each other (accepted: one of them)");
  }
  if (const std::optional<std::string> fault = UnitsFault(raw, parsed.commandLine.request.units)) {
    return BadArguments(*fault);
  }
  if (Given(raw, OptionId::kPlot) && Given(raw, OptionId::kOutput) &&
      *raw[static_cast<std::size_t>(OptionId::kPlot)] == "-" &&
      *raw[static_cast<std::size_t>(OptionId::kOutput)] == "-") {
    return BadArguments(
        "--plot - and --output - both write to standard output (accepted: one of them)");
  }
  if (Given(raw, OptionId::kPerforatedBy)) {
    if (const std::optional<std::string> conflict = PerforatedByConflict(raw)) {
      return BadArguments(*conflict);
    }
    return parsed;
  }
  // The ways to give plates exclude each other.
  std::optional<OptionId> plates;
  for (const OptionId way :
       {OptionId::kThickness, OptionId::kPlate, OptionId::kPlateIn, OptionId::kPlateMm}) {
    if (!Given(raw, way)) continue;
    if (plates) {
      return BadArguments(OptionName(*plates) + " and " + OptionName(way) +
                          " exclude each other (accepted: one of them)");
    }
    plates = way;
  }
  if (!plates) {
    return BadArguments("no plates given (accepted: --thickness FROM:TO:STEP or --plate CAL)");
  }
  return parsed;
}

// The units named by the last well-formed --units among the arguments,
// for a message about an option whose value is missing.
Units UnitsAmong(std::span<const std::string_view> arguments) {
  Units units = Units::kEnglish;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::optional<Units> named;
    if (arguments[index].starts_with("--units=")) {
      named = UnitsNamed(arguments[index].substr(8));
    } else if (arguments[index] == "--units" && index + 1 < arguments.size()) {
      named = UnitsNamed(arguments[index + 1]);
    }
    if (named) units = *named;
  }
  return units;
}

// A default of the core, as the model keeps it.
std::string DefaultNumber(double value) { return PlainNumber(static_cast<float>(value)); }

std::string DefaultText(OptionId id) {
  const nbl::ShotAndPlate full = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  const nbl::ShotAndPlate tapered = nbl::DefaultShotAndPlate(nbl::Nose::kTaperedFlat);
  switch (id) {
    case OptionId::kNose: return "full";
    case OptionId::kUnits: return "english";
    case OptionId::kDiameter: return DefaultNumber(full.diameterIn);
    case OptionId::kWeight: return DefaultNumber(full.weightLb);
    case OptionId::kQuality: return DefaultNumber(full.plateQuality);
    case OptionId::kDensity: return DefaultNumber(full.plateDensityLbPerIn3);
    case OptionId::kShatter:
      return DefaultNumber(*full.shatterNormalCal) + " full, " +
             DefaultNumber(*tapered.shatterNormalCal) + " tapered";
    case OptionId::kObliquity: return DefaultNumber(full.obliquityDeg);
    case OptionId::kFormat: return "text";
    default: return {};
  }
}

// An argument read as an option: the option (null when unknown), the
// name as given without its dashes, and the value after "=" if any.
struct NamedOption {
  const OptionDefinition* option = nullptr;
  std::string_view name;
  std::optional<std::string_view> value;
};

// The option an argument names: "--name", "--name=VALUE" or a short form
// ("-h"); empty for an argument that is no option ("0.7", "-", "-5").
std::optional<NamedOption> NameOfOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return std::nullopt;
  if (argument[1] != '-') {
    const char letter = argument[1];
    const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    if (!isLetter) return std::nullopt;
    for (const OptionDefinition& option : kOptions) {
      if (option.shortName == argument) return NamedOption{&option, argument.substr(1), {}};
    }
    return NamedOption{nullptr, argument.substr(1), {}};
  }
  const std::size_t equals = argument.find('=');
  NamedOption named;
  named.name = argument.substr(2, equals == std::string_view::npos ? std::string_view::npos
                                                                   : equals - 2);
  if (equals != std::string_view::npos) named.value = argument.substr(equals + 1);
  named.option = FindOption(named.name);
  return named;
}

// The edits (a letter added, dropped or changed) between two names; a
// name longer than any option's is as far as its length.
std::size_t EditDistance(std::string_view from, std::string_view to) {
  constexpr std::size_t kLongest = 32;
  if (from.size() > kLongest || to.size() > kLongest) return std::max(from.size(), to.size());
  std::size_t previous[kLongest + 1];
  std::size_t current[kLongest + 1];
  for (std::size_t j = 0; j <= to.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t changed = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
      current[j] = std::min(changed, std::min(previous[j], current[j - 1]) + 1);
    }
    std::copy(current, current + to.size() + 1, previous);
  }
  return previous[to.size()];
}

// The name among `names` nearest to an unknown `name`: the first that
// begins with it (three letters at least), else the nearest within one
// edit, or two for a name of five letters or more; empty when none is
// that near.
std::optional<std::string_view> Nearest(std::string_view name,
                                        const std::vector<std::string_view>& names) {
  std::optional<std::string_view> nearest;
  std::size_t nearestDistance = name.size() >= 5 ? 2 : 1;
  for (const std::string_view known : names) {
    if (name.size() >= 3 && known.starts_with(name)) return known;
    const std::size_t distance = EditDistance(name, known);
    if (distance <= nearestDistance && (!nearest || distance < nearestDistance)) {
      nearest = known;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// " (did you mean --NAME?)" for the known option nearest to an unknown
// name; empty when none is near.
std::string Suggestion(std::string_view name) {
  while (name.starts_with('-')) name.remove_prefix(1);
  std::vector<std::string_view> names;
  for (const OptionDefinition& option : kOptions) names.push_back(option.name);
  const std::optional<std::string_view> nearest = Nearest(name, names);
  if (!nearest) return {};
  return " (did you mean --" + std::string(*nearest) + "?)";
}

std::optional<std::string_view> NearestMaterial(std::string_view text) {
  std::vector<std::string_view> keys;
  for (const nbl::detail::MaterialPreset& preset : nbl::detail::kMaterialPresets) {
    keys.push_back(preset.key);
  }
  return Nearest(text, keys);
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  RawValues raw;
  bool optionsEnded = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (argument == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    const std::optional<NamedOption> named =
        optionsEnded ? std::nullopt : NameOfOption(argument);
    if (!named) {
      return BadArguments("unexpected argument " + Quoted(argument) +
                          " (accepted: options beginning with --)");
    }
    const OptionDefinition* option = named->option;
    if (option == nullptr) {
      return BadArguments("unknown option " + Quoted(argument) + Suggestion(named->name));
    }
    if (option->valueName.empty()) {
      if (named->value) return BadArguments(OptionName(option->id) + " takes no value");
      if (option->id == OptionId::kQuiet) {
        std::optional<std::string_view>& quiet = raw[static_cast<std::size_t>(option->id)];
        if (quiet) return BadArguments(OptionName(option->id) + " is given twice (accepted: once)");
        quiet = std::string_view();
        continue;
      }
      return {.action = option->id == OptionId::kHelp ? CommandAction::kHelp
                                                    : CommandAction::kVersion,
              .commandLine = {},
              .error = {}};
    }
    std::optional<std::string_view>& value = raw[static_cast<std::size_t>(option->id)];
    if (value) {
      return BadArguments(OptionName(option->id) + " is given twice (accepted: once" +
                          (TakesList(option->id) ? "; several values as one list, separated "
                                                   "by commas)"
                                                 : ")"));
    }
    if (named->value) {
      value = named->value;
    } else if (index + 1 < arguments.size() && !arguments[index + 1].starts_with("--")) {
      value = arguments[++index];
    } else {
      const Units units = UnitsAmong(arguments);
      return BadArguments(OptionName(option->id) + " needs a value " +
                          std::string(ValueName(option->id, units)) + " (accepted: " +
                          std::string(Accepted(option->id, units)) + ")");
    }
  }
  return CheckValues(raw);
}

std::vector<OptionHelp> OptionsHelp() {
  std::vector<OptionHelp> options;
  for (const OptionDefinition& option : kOptions) {
    std::string text(option.meaning);
    if (option.id == OptionId::kMaterial) text += " " + MaterialList(true);
    // A list of words in the value's name already says what is accepted.
    const bool wordsInName = option.valueName.find('|') != std::string_view::npos &&
                             option.id != OptionId::kObliquity;
    if (!option.accepted.empty() && !wordsInName && option.id != OptionId::kPlot &&
        option.id != OptionId::kShots && option.id != OptionId::kOutput) {
      text += "; " + std::string(option.accepted);
    }
    const std::string defaultText = DefaultText(option.id);
    if (!defaultText.empty()) text += " (default " + defaultText + ")";
    options.push_back({.name = option.name,
                       .shortName = option.shortName,
                       .valueName = option.valueName,
                       .text = text});
  }
  return options;
}

std::span<const std::string_view> ShotColumnNames() {
  static constexpr std::string_view kNames[] = {"nose",    "diameter", "weight",  "quality",
                                                "density", "material", "shatter"};
  return kNames;
}

namespace {

// The number columns of a shot: the option each is read as, and the field
// of the shot that keeps it.
struct ShotField {
  OptionId id;
  const SimpleValue& simple;
  std::optional<double> ShotValues::* field;
};

constexpr ShotField kShotFields[] = {
    {OptionId::kDiameter, kSimpleValues[0], &ShotValues::diameterIn},
    {OptionId::kWeight, kSimpleValues[1], &ShotValues::weightLb},
    {OptionId::kQuality, kSimpleValues[2], &ShotValues::plateQuality},
    {OptionId::kDensity, kSimpleValues[3], &ShotValues::plateDensityLbPerIn3},
    {OptionId::kShatter, kSimpleValues[4], &ShotValues::shatterNormalCal},
};

constexpr bool ShotFieldsRead() {
  for (const ShotField& shotField : kShotFields) {
    if (shotField.simple.id != shotField.id) return false;
  }
  return true;
}
static_assert(ShotFieldsRead());

}  // namespace

std::optional<ShotColumn> FindShotColumn(std::string_view name) {
  const std::span<const std::string_view> names = ShotColumnNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return ShotColumn{static_cast<std::size_t>(found - names.begin())};
}

std::optional<std::string> SetShotValue(std::string_view column, std::string_view text,
                                        Units units, ShotValues& values) {
  const std::optional<ShotColumn> found = FindShotColumn(column);
  if (!found) return "is not a column of a shot";
  return SetShotValue(*found, text, units, values);
}

std::optional<std::string> SetShotValue(ShotColumn column, std::string_view text, Units units,
                                        ShotValues& values) {
  // Each column's option, found by its name once.
  static const std::vector<const OptionDefinition*> kColumnOptions = [] {
    std::vector<const OptionDefinition*> options;
    for (const std::string_view name : ShotColumnNames()) options.push_back(FindOption(name));
    return options;
  }();
  const OptionDefinition* option = kColumnOptions.at(column.index);
  if (option == nullptr) return "is not a column of a shot";
  // The command line's fault, without the option's name before it.
  const auto fault = [option](const std::string& error) {
    return error.substr(OptionName(option->id).size() + 2);
  };
  std::string error;
  if (option->id == OptionId::kNose) {
    if (const std::optional<nbl::Nose> nose = nbl::detail::NoseOfKey(text)) {
      values.nose = *nose;
    } else {
      CheckWord(OptionId::kNose, text, error);
      return fault(error);
    }
    return std::nullopt;
  }
  if (option->id == OptionId::kMaterial) {
    const std::optional<double> densityLbPerIn3 = MaterialDensity(text, error);
    if (!densityLbPerIn3) return fault(error);
    values.plateDensityLbPerIn3 = *densityLbPerIn3;
    return std::nullopt;
  }
  for (const ShotField& shotField : kShotFields) {
    if (shotField.id != option->id) continue;
    double value = 0;
    if (!CheckedSimpleValue(shotField.simple, text, units, value, error)) return fault(error);
    values.*shotField.field = value;
    return std::nullopt;
  }
  return "is not a column of a shot";
}

std::string MetricHint(const nbl::InputError& error, Units units) {
  if (units != Units::kEnglish || error.kind != nbl::ErrorKind::kBeyondModelRange ||
      error.input != nbl::Input::kDiameter || !error.highest) {
    return {};
  }
  const double asMillimetresIn = ToModelUnits(Units::kMetric, Quantity::kLength, error.value);
  if (!(asMillimetresIn <= *error.highest)) return {};
  return "; did you mean --units metric?";
}
