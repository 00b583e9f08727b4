#include "web/page_fields.h"

#include <iterator>

#include "tables/command_line.h"
#include "tables/output_parts.h"

namespace {

struct FieldDefinition {
  PageField field;
  std::string_view key;
  std::string_view option;  // nbl-table's, where the field is one option's value
  std::string_view name;    // in messages, as the core names the input
  Quantity quantity;
};

// In the order of PageField.
constexpr FieldDefinition kFields[] = {
    {PageField::kNose, "nose", "nose", "nose", Quantity::kPlain},
    {PageField::kUnits, "units", "units", "units", Quantity::kPlain},
    {PageField::kDiameter, "diameter", "diameter", "diameter", Quantity::kLength},
    {PageField::kWeight, "weight", "weight", "weight", Quantity::kMass},
    {PageField::kQuality, "quality", "quality", "plate quality", Quantity::kPlain},
    {PageField::kDensity, "density", "density", "plate density", Quantity::kDensity},
    {PageField::kShatter, "shatter", "shatter", "shatter thickness", Quantity::kPlain},
    {PageField::kObliquity, "obliquity", "obliquity", "obliquity", Quantity::kPlain},
    {PageField::kFrom, "from", "thickness", "thickness", Quantity::kPlain},
    {PageField::kTo, "to", "thickness", "thickness", Quantity::kPlain},
    {PageField::kStep, "step", "thickness", "thickness", Quantity::kPlain},
    {PageField::kVelocity, "velocity", "velocity", "striking velocity", Quantity::kVelocity},
    {PageField::kPlate, "plate", "plate", "plate thickness", Quantity::kPlain},
};
static_assert(std::size(kFields) == kPageFieldCount);

constexpr bool FieldsInOrder() {
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    if (static_cast<std::size_t>(kFields[index].field) != index) return false;
  }
  return true;
}
static_assert(FieldsInOrder());

const FieldDefinition& Definition(PageField field) {
  return kFields[static_cast<std::size_t>(field)];
}

// The fields each of whose text is one option's whole value, in page order.
constexpr PageField kOptionFields[] = {
    PageField::kNose, PageField::kDiameter, PageField::kWeight, PageField::kQuality,
    PageField::kDensity, PageField::kShatter, PageField::kObliquity,
};

std::string Joined(std::string_view option, std::string_view value) {
  return "--" + std::string(option) + "=" + std::string(value);
}

ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseCommandLine(views);
}

std::string UnitsText(const PageFields& fields) {
  return UnitsOf(fields.Text(PageField::kUnits)) ? fields.Text(PageField::kUnits) : "english";
}

// nbl-table's line for a refused option, "--diameter: '0' is out of range
// (accepted: ...)", with the option replaced by the field's name.
std::string FieldMessageText(PageField field, const std::string& error) {
  const std::string prefix = "--" + std::string(Definition(field).option) + ":";
  const std::string rest = error.starts_with(prefix) ? error.substr(prefix.size()) : " " + error;
  return std::string(Definition(field).name) + rest;
}

// The error of one option given alone (with a plate, which nbl-table asks
// for), in the fields' units; empty when nbl-table accepts it.
std::optional<std::string> SingleOptionError(const PageFields& fields, PageField field) {
  std::vector<std::string> arguments = {Joined("units", UnitsText(fields)),
                                        Joined(Definition(field).option, fields.Text(field))};
  if (field != PageField::kPlate) arguments.push_back(Joined("plate", "1"));
  const ParsedCommandLine parsed = Parse(arguments);
  if (parsed.action != CommandAction::kBadArguments) return std::nullopt;
  return parsed.error;
}

// The range's error names its part: "--thickness: TO '7' is ...".
void CheckRange(const PageFields& fields, std::vector<FieldMessage>& messages) {
  const std::string range = fields.Text(PageField::kFrom) + ":" + fields.Text(PageField::kTo) +
                            ":" + fields.Text(PageField::kStep);
  const ParsedCommandLine parsed = Parse({Joined("thickness", range)});
  if (parsed.action != CommandAction::kBadArguments) return;
  const std::string message = FieldMessageText(PageField::kFrom, parsed.error);
  PageField field = PageField::kFrom;
  if (message.starts_with("thickness TO ")) field = PageField::kTo;
  if (message.starts_with("thickness STEP ")) field = PageField::kStep;
  // A part holding a colon breaks the range apart: the message is that
  // part's, whatever nbl-table found first.
  for (const PageField part : {PageField::kStep, PageField::kTo, PageField::kFrom}) {
    if (fields.Text(part).find(':') != std::string::npos) field = part;
  }
  messages.push_back({field, message});
}

// Every field alone, so that each bad one has its message.
std::vector<FieldMessage> MessagesOf(const PageFields& fields) {
  std::vector<FieldMessage> messages;
  const auto check = [&](PageField field) {
    if (std::optional<std::string> error = SingleOptionError(fields, field)) {
      messages.push_back({field, FieldMessageText(field, *error)});
    }
  };
  check(PageField::kNose);
  check(PageField::kUnits);
  const bool unitsGood = UnitsOf(fields.Text(PageField::kUnits)).has_value();
  for (const PageField field : kOptionFields) {
    // A value in a unit waits for a good units field.
    if (field == PageField::kNose) continue;
    if (unitsGood || Definition(field).quantity == Quantity::kPlain) check(field);
  }
  CheckRange(fields, messages);
  if (!fields.Text(PageField::kVelocity).empty() && unitsGood) check(PageField::kVelocity);
  if (!fields.Text(PageField::kPlate).empty()) check(PageField::kPlate);
  return messages;
}

std::optional<double> PlateOf(const PageFields& fields) {
  if (fields.Text(PageField::kPlate).empty()) return std::nullopt;
  const ParsedCommandLine parsed = Parse({Joined("plate", fields.Text(PageField::kPlate))});
  if (parsed.action != CommandAction::kRun) return std::nullopt;
  return parsed.commandLine.request.plateCal;
}

std::string ValueText(float value) { return CsvCell(NumberCell(value)); }

}  // namespace

std::string_view FieldKey(PageField field) { return Definition(field).key; }

const std::string& PageFields::Text(PageField field) const {
  return texts[static_cast<std::size_t>(field)];
}

std::string_view UnitsKey(Units units) { return units == Units::kMetric ? "metric" : "english"; }

std::optional<Units> UnitsOf(std::string_view key) {
  if (key == "english") return Units::kEnglish;
  if (key == "metric") return Units::kMetric;
  return std::nullopt;
}

CheckedFields CheckFields(const PageFields& fields) {
  CheckedFields checked;
  const ParsedCommandLine table = Parse(NblTableArguments(fields, "csv", true));
  checked.plateCal = PlateOf(fields);
  const bool plateGood = fields.Text(PageField::kPlate).empty() || checked.plateCal;
  if (table.action == CommandAction::kRun && plateGood) {
    checked.table = table.commandLine.request;
    return checked;
  }
  checked.messages = MessagesOf(fields);
  // Every field passes alone, yet not together: the whole line's fault.
  if (checked.messages.empty()) {
    checked.messages.push_back({PageField::kNose, table.error});
  }
  return checked;
}

std::vector<std::string> NblTableArguments(const PageFields& fields, std::string_view format,
                                           bool joined) {
  std::vector<std::string> arguments;
  const auto add = [&](std::string_view option, const std::string& value) {
    if (joined) {
      arguments.push_back(Joined(option, value));
      return;
    }
    arguments.push_back("--" + std::string(option));
    arguments.push_back(value);
  };
  add("nose", fields.Text(PageField::kNose));
  if (fields.Text(PageField::kUnits) != "english") add("units", fields.Text(PageField::kUnits));
  for (const PageField field : kOptionFields) {
    if (field != PageField::kNose) add(Definition(field).option, fields.Text(field));
  }
  add("thickness", fields.Text(PageField::kFrom) + ":" + fields.Text(PageField::kTo) + ":" +
                       fields.Text(PageField::kStep));
  if (!fields.Text(PageField::kVelocity).empty()) {
    add("velocity", fields.Text(PageField::kVelocity));
  }
  add("format", std::string(format));
  return arguments;
}

std::string DefaultShatterText(nbl::Nose nose) {
  return ValueText(static_cast<float>(*nbl::DefaultShotAndPlate(nose).shatterNormalCal));
}

std::string DensityText(double densityLbPerIn3, Units units) {
  return ValueText(FromModelUnits(units, Quantity::kDensity, static_cast<float>(densityLbPerIn3)));
}

PageFields DefaultPageFields(nbl::Nose nose, Units units) {
  const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  const auto text = [&](double value, Quantity quantity) {
    return ValueText(FromModelUnits(units, quantity, static_cast<float>(value)));
  };
  PageFields fields;
  fields.texts = {nose == nbl::Nose::kFullFlat ? "full" : "tapered",
                  std::string(UnitsKey(units)),
                  text(shot.diameterIn, Quantity::kLength),
                  text(shot.weightLb, Quantity::kMass),
                  text(shot.plateQuality, Quantity::kPlain),
                  text(shot.plateDensityLbPerIn3, Quantity::kDensity),
                  text(*shot.shatterNormalCal, Quantity::kPlain),
                  text(shot.obliquityDeg, Quantity::kPlain),
                  "0",
                  "2",
                  "0.01",
                  text(1500, Quantity::kVelocity),
                  "1"};
  return fields;
}

PageFields FieldsInUnits(const PageFields& fields, Units units) {
  PageFields converted = fields;
  converted.texts[static_cast<std::size_t>(PageField::kUnits)] = std::string(UnitsKey(units));
  const struct {
    PageField field;
    std::optional<double> TableRequest::* value;
  } unitFields[] = {
      {PageField::kDiameter, &TableRequest::diameterIn},
      {PageField::kWeight, &TableRequest::weightLb},
      {PageField::kDensity, &TableRequest::plateDensityLbPerIn3},
      {PageField::kVelocity, &TableRequest::velocityFps},
  };
  for (const auto& unitField : unitFields) {
    const std::string& text = fields.Text(unitField.field);
    if (text.empty()) continue;
    const ParsedCommandLine parsed =
        Parse({Joined("units", UnitsText(fields)),
               Joined(Definition(unitField.field).option, text), Joined("plate", "1")});
    if (parsed.action != CommandAction::kRun || !UnitsOf(fields.Text(PageField::kUnits))) {
      continue;
    }
    const nbl::Input input = unitField.field == PageField::kDiameter ? nbl::Input::kDiameter
                             : unitField.field == PageField::kWeight ? nbl::Input::kWeight
                             : unitField.field == PageField::kDensity
                                 ? nbl::Input::kPlateDensity
                                 : nbl::Input::kVelocity;
    const TableRequest& request = parsed.commandLine.request;
    const float kept = KeptValue(input, *(request.*unitField.value), request);
    converted.texts[static_cast<std::size_t>(unitField.field)] =
        ValueText(FromModelUnits(units, Definition(unitField.field).quantity, kept));
  }
  return converted;
}
