#include "web/page_fields.h"

#include <iterator>

#include "apps/nbl_table/plain_number.h"
#include "core/number_reading.h"

namespace {

struct FieldDefinition {
  PageField field;
  std::string_view key;
  nbl::Input input;  // the core's input it feeds
};

// In the order of PageField.
constexpr FieldDefinition kFields[] = {
    {PageField::kNose, "nose", nbl::Input::kNose},
    {PageField::kDiameter, "diameter", nbl::Input::kDiameter},
    {PageField::kWeight, "weight", nbl::Input::kWeight},
    {PageField::kQuality, "quality", nbl::Input::kPlateQuality},
    {PageField::kDensity, "density", nbl::Input::kPlateDensity},
    {PageField::kShatter, "shatter", nbl::Input::kShatterNormal},
    {PageField::kObliquity, "obliquity", nbl::Input::kObliquity},
    {PageField::kFrom, "from", nbl::Input::kRangeFrom},
    {PageField::kTo, "to", nbl::Input::kRangeTo},
    {PageField::kStep, "step", nbl::Input::kRangeStep},
    {PageField::kVelocity, "velocity", nbl::Input::kVelocity},
    {PageField::kPlate, "plate", nbl::Input::kPlateThickness},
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

std::string Accepted(PageField field) {
  std::string accepted(nbl::AcceptedRange(Definition(field).input));
  if (field == PageField::kObliquity) accepted += ", one or more separated by commas";
  return accepted;
}

std::string Fault(PageField field, std::string_view text, std::string_view problem) {
  const std::string name(nbl::InputName(Definition(field).input));
  if (text.empty()) return name + " is empty (accepted: " + Accepted(field) + ")";
  return name + " '" + std::string(text) + "' " + std::string(problem) +
         " (accepted: " + Accepted(field) + ")";
}

// A number field's text by the dialogue's reading rule, then its limits;
// `range` holds the thickness fields already read.
std::optional<double> CheckNumber(PageField field, std::string_view text,
                                  const nbl::ThicknessRange& range,
                                  std::vector<FieldMessage>& messages) {
  const std::optional<double> typed = ReadWholeNumber(text);
  if (!typed) {
    messages.push_back({field, Fault(field, text, "is not a number")});
    return std::nullopt;
  }
  const nbl::Result<float> kept = nbl::AcceptInput(Definition(field).input, *typed, range);
  if (!kept.ok()) {
    messages.push_back({field, Fault(field, text, "is out of range")});
    return std::nullopt;
  }
  return *typed;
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

// Every obliquity of the list; the message names the first bad one.
std::vector<double> CheckObliquities(std::string_view text, std::vector<FieldMessage>& messages) {
  std::vector<double> obliquitiesDeg;
  for (const std::string_view item : Split(text, ',')) {
    if (item.empty() && !text.empty()) {
      messages.push_back({PageField::kObliquity,
                          Fault(PageField::kObliquity, text, "has an empty item")});
      return {};
    }
    const std::optional<double> obliquityDeg =
        CheckNumber(PageField::kObliquity, item, {}, messages);
    if (!obliquityDeg) return {};
    obliquitiesDeg.push_back(*obliquityDeg);
  }
  return obliquitiesDeg;
}

std::optional<nbl::Nose> CheckNose(std::string_view text, std::vector<FieldMessage>& messages) {
  if (text == "full") return nbl::Nose::kFullFlat;
  if (text == "tapered") return nbl::Nose::kTaperedFlat;
  messages.push_back({PageField::kNose, "nose '" + std::string(text) +
                                            "' is not accepted (accepted: full or tapered)"});
  return std::nullopt;
}

// FROM, TO and STEP, each checked against the ones before it; a later one
// is not checked while an earlier one is bad.
void CheckRange(const PageFields& fields, PageRequest& request,
                std::vector<FieldMessage>& messages) {
  nbl::ThicknessRange& range = request.range;
  // FROM alone: the widest TO and the smallest STEP never refuse it.
  range = {.fromCal = 0, .toCal = 6, .stepCal = 0.001};
  const std::optional<double> fromCal =
      CheckNumber(PageField::kFrom, fields.Text(PageField::kFrom), range, messages);
  if (!fromCal) return;
  range.fromCal = *fromCal;
  const std::optional<double> toCal =
      CheckNumber(PageField::kTo, fields.Text(PageField::kTo), range, messages);
  if (!toCal) return;
  range.toCal = *toCal;
  const std::optional<double> stepCal =
      CheckNumber(PageField::kStep, fields.Text(PageField::kStep), range, messages);
  if (stepCal) range.stepCal = *stepCal;
}

// An empty velocity or plate is allowed: it only leaves out the report.
std::optional<double> CheckOptional(const PageFields& fields, PageField field,
                                    std::vector<FieldMessage>& messages) {
  const std::string& text = fields.Text(field);
  if (text.empty()) return std::nullopt;
  return CheckNumber(field, text, {}, messages);
}

}  // namespace

std::string_view FieldKey(PageField field) { return Definition(field).key; }

const std::string& PageFields::Text(PageField field) const {
  return texts[static_cast<std::size_t>(field)];
}

std::string DefaultShatterText(nbl::Nose nose) {
  return PlainNumber(static_cast<float>(nbl::DefaultShotAndPlate(nose).shatterNormalCal));
}

PageFields DefaultPageFields(nbl::Nose nose) {
  const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  const auto text = [](double value) { return PlainNumber(static_cast<float>(value)); };
  PageFields fields;
  fields.texts = {nose == nbl::Nose::kFullFlat ? "full" : "tapered",
                  text(shot.diameterIn),
                  text(shot.weightLb),
                  text(shot.plateQuality),
                  text(shot.plateDensityLbPerIn3),
                  text(shot.shatterNormalCal),
                  text(shot.obliquityDeg),
                  "0",
                  "2",
                  "0.01",
                  "1500",
                  "1"};
  return fields;
}

CheckedFields CheckFields(const PageFields& fields) {
  CheckedFields checked;
  std::vector<FieldMessage>& messages = checked.messages;
  PageRequest& request = checked.request;
  const std::optional<nbl::Nose> nose = CheckNose(fields.Text(PageField::kNose), messages);
  if (nose) request.shot.nose = *nose;
  const struct {
    PageField field;
    double nbl::ShotAndPlate::* value;
  } shotFields[] = {
      {PageField::kDiameter, &nbl::ShotAndPlate::diameterIn},
      {PageField::kWeight, &nbl::ShotAndPlate::weightLb},
      {PageField::kQuality, &nbl::ShotAndPlate::plateQuality},
      {PageField::kDensity, &nbl::ShotAndPlate::plateDensityLbPerIn3},
      {PageField::kShatter, &nbl::ShotAndPlate::shatterNormalCal},
  };
  for (const auto& shotField : shotFields) {
    const std::optional<double> value =
        CheckNumber(shotField.field, fields.Text(shotField.field), {}, messages);
    if (value) request.shot.*shotField.value = *value;
  }
  request.obliquitiesDeg = CheckObliquities(fields.Text(PageField::kObliquity), messages);
  CheckRange(fields, request, messages);
  request.velocityFps = CheckOptional(fields, PageField::kVelocity, messages);
  request.plateCal = CheckOptional(fields, PageField::kPlate, messages);
  return checked;
}

std::vector<std::string> NblTableArguments(const PageFields& fields, std::string_view format) {
  std::vector<std::string> arguments;
  const auto add = [&](std::string_view option, const std::string& value) {
    arguments.push_back("--" + std::string(option));
    arguments.push_back(value);
  };
  for (const PageField field : {PageField::kNose, PageField::kDiameter, PageField::kWeight,
                                PageField::kQuality, PageField::kDensity, PageField::kShatter,
                                PageField::kObliquity}) {
    add(FieldKey(field), fields.Text(field));
  }
  add("thickness", fields.Text(PageField::kFrom) + ":" + fields.Text(PageField::kTo) + ":" +
                       fields.Text(PageField::kStep));
  if (!fields.Text(PageField::kVelocity).empty()) {
    add("velocity", fields.Text(PageField::kVelocity));
  }
  add("format", std::string(format));
  return arguments;
}
