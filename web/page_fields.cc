/*
 * Turns the texts of the page's fields into a table request, or into messages that say what is
 * wrong with them. CheckFields trims the texts, writes them as nbl-table arguments and lets
 * ParseCommandLine judge the line; only when that line or the report's plate is refused does it go
 * through the fields one by one to word the faults. CoreRefusal words a refusal of the whole shot
 * in the same style, through the same Message function. The rest writes field texts: the defaults,
 * the same shot in other units, and the shots of a pasted list. Numbers are judged in the model's
 * English units and shown in the fields' units, and the tables of keys and labels are indexed by
 * PageField, so their order matters.
 */
#include "web/page_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "tables/command_line.h"
#include "core/nose_names.h"
#include "core/number_reading.h"
#include "tables/output_parts.h"
#include "tables/shot_list.h"

using nbl::detail::kMaximumStrikingVelocityText;
using nbl::detail::kObliquityRangeText;
using nbl::detail::ReadWholeNumber;

namespace {

// What the code needs to know of one field. From, to and step share the option "thickness",
// because nbl-table takes them as one FROM:TO:STEP value.
struct FieldDefinition {
  PageField field;
  std::string_view key;
  std::string_view option;  // nbl-table's, where the field is one option's value
  std::string_view name;    // in messages, as the core names the input
  // Chooses the unit words and the conversion to model units. The plate is plain because this
  // entry stands for calibers; a plate typed as a length goes through PlateLengthOf and
  // PlateLengthMessage instead.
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
// A field without its row here stops the build instead of reading past the table.
static_assert(std::size(kFields) == kPageFieldCount);

// Definition finds a row by the enumerator's value, so two swapped rows would quietly give one
// field the key, option and quantity of another. This check at compile time rules that out.
constexpr bool FieldsInOrder() {
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    if (static_cast<std::size_t>(kFields[index].field) != index) return false;
  }
  return true;
}
static_assert(FieldsInOrder());

// Expects a real field: the value is used as an index without a check.
const FieldDefinition& Definition(PageField field) {
  return kFields[static_cast<std::size_t>(field)];
}

// The fields each of whose text is one option's whole value, in page order.
constexpr PageField kOptionFields[] = {
    PageField::kNose, PageField::kDiameter, PageField::kWeight, PageField::kQuality,
    PageField::kDensity, PageField::kShatter, PageField::kObliquity,
};

// Option and value make a single argument, such as "--plate=1", so the typed text stays attached
// to its option whatever it begins with, and an empty text still gives an argument.
std::string Joined(std::string_view option, std::string_view value) {
  return "--" + std::string(option) + "=" + std::string(value);
}

// The views borrow the strings of `arguments`, so these must live through the call; a braced list
// written at the call lives to the end of that full expression.
ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseCommandLine(views);
}

// An unknown key becomes "english" only to keep the argument well formed: FieldsInUnits checks the
// key again and then leaves such a field as typed.
std::string UnitsText(const PageFields& fields) {
  return UnitsOf(fields.Text(PageField::kUnits)) ? fields.Text(PageField::kUnits) : "english";
}

// The page's label of each field, in the order of PageField.
constexpr std::string_view kLabels[] = {
    "Nose", "Units", "Diameter", "Weight", "Plate quality", "Density",
    "Shatter thickness at right angles", "Obliquities", "Thickness from", "Thickness to",
    "Thickness step", "Striking velocity", "Plate of the report",
};
// This checks the count alone. The order has to be kept by hand, since FieldLabel indexes the list
// by PageField.
static_assert(std::size(kLabels) == kPageFieldCount);

// The core's input behind each number field, for its check and its range.
nbl::Input InputOf(PageField field) {
  switch (field) {
    case PageField::kDiameter: return nbl::Input::kDiameter;
    case PageField::kWeight: return nbl::Input::kWeight;
    case PageField::kQuality: return nbl::Input::kPlateQuality;
    case PageField::kDensity: return nbl::Input::kPlateDensity;
    case PageField::kShatter: return nbl::Input::kShatterNormal;
    case PageField::kObliquity: return nbl::Input::kObliquity;
    case PageField::kFrom: return nbl::Input::kRangeFrom;
    case PageField::kTo: return nbl::Input::kRangeTo;
    case PageField::kStep: return nbl::Input::kRangeStep;
    case PageField::kVelocity: return nbl::Input::kVelocity;
    // This is the plate in calibers. A plate in inches is a different input, kPlateThicknessIn,
    // which no field maps to, so CoreRefusal deals with it separately.
    case PageField::kPlate: return nbl::Input::kPlateThickness;
    default: return nbl::Input::kNose;
  }
}

// What a field accepts, in the page's words and the fields' units: what
// follows "enter".
std::string AcceptedText(PageField field, Units units) {
  const std::string words(UnitWords(units, Definition(field).quantity));
  switch (field) {
    case PageField::kNose: return "full flat or tapered flat";
    case PageField::kUnits: return "English or metric";
    case PageField::kDiameter:
    case PageField::kWeight:
    case PageField::kDensity: return words + " greater than 0";
    case PageField::kQuality: return "a factor greater than 0 (1 is STS)";
    case PageField::kShatter: return "calibers greater than 0";
    case PageField::kObliquity:
      return "degrees from " + std::string(kObliquityRangeText) + ", one or more separated by commas";
    // These limits are plain text, while the check itself is AcceptInput's in the core. A limit
    // changed there has to be changed here as well, or the message will name the old one.
    case PageField::kFrom: return "calibers from 0 to 2";
    case PageField::kTo: return "calibers at least 0.001 above Thickness from, at most 6";
    case PageField::kStep: return "calibers from 0.001 to Thickness to less Thickness from";
    case PageField::kVelocity:
      // A metric velocity is judged after ToModelVelocityFps has turned it into feet/second, so
      // the message gives both the metric bounds and the whole feet/second behind them; 457.2
      // metres/second, for example, is 1500 feet/second.
      return units == Units::kMetric
                 ? "metres/second from " + std::string(kLeastMetricVelocityText) +
                       " to below " + std::string(kFirstRefusedMetricVelocityText) +
                       " (a whole number of feet/second from 1 to " +
                       std::string(kMaximumStrikingVelocityText) + " once rounded)"
                 : "a whole number of feet/second from 1 to " +
                       std::string(kMaximumStrikingVelocityText);
    case PageField::kPlate: return "calibers from 0.001 to 6";
  }
  // Reached only by a value outside the enumeration, since each of the fields returns above.
  return {};
}

std::string Quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

// Builds "label: fault; enter what is accepted." An empty `accepted` stands for the field's usual
// text, and callers pass their own when the shot narrows the range or the plate is a length. A
// quality of "0" refused as out of range gives "Plate quality: 0 is out of range; enter a factor
// greater than 0 (1 is STS)."
FieldMessage Message(PageField field, MessageKind kind, Units units, std::string_view typed,
                     std::string accepted = {}) {
  if (accepted.empty()) accepted = AcceptedText(field, units);
  std::string text = std::string(FieldLabel(field)) + ": ";
  switch (kind) {
    case MessageKind::kEmpty: text += "enter " + accepted + "."; break;
    case MessageKind::kNotANumber:
      text += Quoted(typed) + " is not a number; enter " + accepted + ".";
      break;
    case MessageKind::kOutOfRange:
      text += std::string(typed) + " is out of range; enter " + accepted + ".";
      break;
    case MessageKind::kNotWholeNumber:
      text += std::string(typed) + " is not a whole number; enter " + accepted + ".";
      break;
    case MessageKind::kBeyondComputableRange:
      text += std::string(typed) + " is beyond what the model can compute for this shot; enter " +
              accepted + ".";
      break;
    case MessageKind::kBeyondModelRange:
      text += std::string(typed) +
              " is beyond the model's range: its size scale factor is not positive there; "
              "enter " + accepted + ".";
      break;
    case MessageKind::kNotOffered:
      text += Quoted(typed) + " is not offered; choose " + accepted + ".";
      break;
    // Here `typed` is not the user's text but the finished sentence, so nothing is added to it.
    case MessageKind::kTogether: text += std::string(typed); break;
  }
  return {field, kind, text};
}

// A kind of error without a case of its own is worded as out of range.
MessageKind KindOf(nbl::ErrorKind kind) {
  switch (kind) {
    case nbl::ErrorKind::kNotWholeNumber: return MessageKind::kNotWholeNumber;
    case nbl::ErrorKind::kBeyondComputableRange: return MessageKind::kBeyondComputableRange;
    case nbl::ErrorKind::kBeyondModelRange: return MessageKind::kBeyondModelRange;
    default: return MessageKind::kOutOfRange;
  }
}

// The core's judgement of one number given for `input`, in the model's
// unit, with the plates' range read so far; empty when it is kept. A
// value beyond what the shot's figures allow is left to the whole shot's
// check, which says how far it may go.
std::optional<MessageKind> Refusal(nbl::Input input, double value,
                                   const nbl::ThicknessRange& range = {}) {
  const nbl::Result<float> kept = nbl::AcceptInput(input, value, range);
  if (kept.ok() || kept.error().kind == nbl::ErrorKind::kBeyondComputableRange) {
    return std::nullopt;
  }
  // A range value may be refused for an earlier one, already reported.
  if (kept.error().input != input) return std::nullopt;
  return KindOf(kept.error().kind);
}

// A number field alone, in `units`: empty, not a number, or refused by
// the core as nbl-table's reading refuses it.
std::optional<FieldMessage> NumberMessage(const PageFields& fields, PageField field, Units units) {
  const std::string& text = fields.Text(field);
  if (text.empty()) return Message(field, MessageKind::kEmpty, units, text);
  // The number may have a fraction: where a whole number is needed, Refusal says so later with
  // kNotWholeNumber, which gives a more exact message than "not a number".
  const std::optional<double> given = ReadWholeNumber(text);
  if (!given) return Message(field, MessageKind::kNotANumber, units, text);
  const Quantity quantity = Definition(field).quantity;
  // The core judges English units, so the number is converted before the check; the message still
  // quotes the text as typed.
  const double value = quantity == Quantity::kVelocity ? ToModelVelocityFps(units, *given)
                                                       : ToModelUnits(units, quantity, *given);
  if (const std::optional<MessageKind> kind = Refusal(InputOf(field), value)) {
    return Message(field, *kind, units, text);
  }
  return std::nullopt;
}

// Goes through the comma-separated items and reports the first bad one, quoting that item and not
// the whole list. "0,30,60" is cut at positions 1 and 4 into "0", "30" and "60"; "0,,30" stops at
// its second item, which is empty.
std::optional<FieldMessage> ObliquityMessage(const PageFields& fields) {
  const std::string& text = fields.Text(PageField::kObliquity);
  if (text.empty()) return Message(PageField::kObliquity, MessageKind::kEmpty, Units::kEnglish, text);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(',', start);
    // After the last comma `end` is npos, and as a length it takes the rest of the text.
    const std::string_view item =
        std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
    const std::optional<double> obliquityDeg = ReadWholeNumber(item);
    if (item.empty()) {
      return Message(PageField::kObliquity, MessageKind::kTogether, Units::kEnglish,
                     "a value between commas is missing; enter " +
                         AcceptedText(PageField::kObliquity, Units::kEnglish) + ".");
    }
    if (!obliquityDeg) return Message(PageField::kObliquity, MessageKind::kNotANumber, {}, item);
    if (const std::optional<MessageKind> kind = Refusal(nbl::Input::kObliquity, *obliquityDeg)) {
      return Message(PageField::kObliquity, *kind, {}, item);
    }
    if (end == std::string::npos) return std::nullopt;
    // At most the length of the text, which substr accepts: "0," therefore yields an empty last
    // item and the message about a missing value, not an exception.
    start = end + 1;
  }
}

// FROM, TO and STEP in turn, each against the ones before it, as
// nbl-table reads them: the first fault, under its own field.
std::optional<FieldMessage> RangeMessage(const PageFields& fields) {
  // The order is part of the check, because each value is judged against those already stored in
  // `range`.
  const struct {
    PageField field;
    double nbl::ThicknessRange::* value;
  } parts[] = {{PageField::kFrom, &nbl::ThicknessRange::fromCal},
               {PageField::kTo, &nbl::ThicknessRange::toCal},
               {PageField::kStep, &nbl::ThicknessRange::stepCal}};
  nbl::ThicknessRange range;
  for (const auto& part : parts) {
    const std::string& text = fields.Text(part.field);
    if (text.empty()) return Message(part.field, MessageKind::kEmpty, {}, text);
    const std::optional<double> givenCal = ReadWholeNumber(text);
    if (!givenCal) return Message(part.field, MessageKind::kNotANumber, {}, text);
    // Stored before the check, so that AcceptInput sees the from value when it judges to, and both
    // when it judges step. With from and to both 0.5 the fault is thus reported under to, which
    // must lie at least 0.001 above from.
    range.*part.value = *givenCal;
    if (const std::optional<MessageKind> kind = Refusal(InputOf(part.field), *givenCal, range)) {
      return Message(part.field, *kind, {}, text);
    }
  }
  return std::nullopt;
}

// Every field alone, so that each bad one has its message.
// The report's plate given as a length, in inches: a number greater than
// 0 in the fields' units. Whether it lies from 0.001 to 6 calibers once
// rounded to 0.001 inch, the core judges with the shot.
std::optional<double> PlateLengthOf(const PageFields& fields) {
  // Also empty while the units field is unknown, since the length then has no unit.
  const std::optional<Units> units = UnitsOf(fields.Text(PageField::kUnits));
  const std::optional<double> given = ReadWholeNumber(fields.Text(PageField::kPlate));
  if (!units || !given || !std::isfinite(*given) || *given <= 0) return std::nullopt;
  const double inches = ToModelUnits(*units, Quantity::kLength, *given);
  // Checked again after the conversion: a tiny positive number of millimetres can become 0 inches.
  if (!std::isfinite(inches) || inches <= 0) return std::nullopt;
  return inches;
}

// To be called once PlateLengthOf has refused the text. It brings its own wording of what is
// accepted, because AcceptedText describes the plate in calibers.
std::optional<FieldMessage> PlateLengthMessage(const PageFields& fields) {
  const Units units = UnitsOf(fields.Text(PageField::kUnits)).value_or(Units::kEnglish);
  const std::string& text = fields.Text(PageField::kPlate);
  const std::string accepted = std::string(UnitWords(units, Quantity::kLength)) +
                               " greater than 0, from 0.001 to 6 calibers of the diameter";
  if (text.empty()) return Message(PageField::kPlate, MessageKind::kEmpty, units, text, accepted);
  if (!ReadWholeNumber(text)) {
    return Message(PageField::kPlate, MessageKind::kNotANumber, units, text, accepted);
  }
  return Message(PageField::kPlate, MessageKind::kOutOfRange, units, text, accepted);
}

// Checks each field by itself and not only up to the first fault, so the page can mark several at
// once. An empty result means that no single field is to blame, a case CheckFields words itself.
std::vector<FieldMessage> MessagesOf(const PageFields& fields) {
  std::vector<FieldMessage> messages;
  // Takes an optional, so that both a plain Message and the result of a check that may find
  // nothing can be passed.
  const auto add = [&](std::optional<FieldMessage> message) {
    if (message) messages.push_back(std::move(*message));
  };
  const std::string& nose = fields.Text(PageField::kNose);
  if (!nbl::detail::NoseOfKey(nose)) {
    add(Message(PageField::kNose, MessageKind::kNotOffered, {}, nose));
  }
  const std::optional<Units> units = UnitsOf(fields.Text(PageField::kUnits));
  if (!units) {
    add(Message(PageField::kUnits, MessageKind::kNotOffered, {}, fields.Text(PageField::kUnits)));
  }
  for (const PageField field : kOptionFields) {
    if (field == PageField::kNose) continue;
    if (field == PageField::kObliquity) {
      add(ObliquityMessage(fields));
      continue;
    }
    // A value in a unit waits for a good units field.
    if (units || Definition(field).quantity == Quantity::kPlain) {
      // The English fallback is reached only for plain quantities, which have no unit to convert.
      add(NumberMessage(fields, field, units.value_or(Units::kEnglish)));
    }
  }
  add(RangeMessage(fields));
  // Velocity may be left empty, which means no report and no inverse, so an empty text is not a
  // fault here as it is for the fields above.
  if (!fields.Text(PageField::kVelocity).empty() && units) {
    add(NumberMessage(fields, PageField::kVelocity, *units));
  }
  // A plate in calibers may be left empty too. It needs no unit, so it is checked even when the
  // units field is bad.
  if (!fields.Text(PageField::kPlate).empty() && !fields.plateAsLength) {
    add(NumberMessage(fields, PageField::kPlate, Units::kEnglish));
  }
  // As a length the plate may not be left empty: PlateLengthMessage then asks for a value.
  if (fields.plateAsLength && !PlateLengthOf(fields)) add(PlateLengthMessage(fields));
  return messages;
}

// A value of the model in the fields' units, as a message shows it.
std::string ShownNumber(Units units, Quantity quantity, double englishValue) {
  const float single = static_cast<float>(englishValue);
  // Dividing by the model's value of one shown unit converts back from the model's units; in
  // English units the divisor is 1.
  double shown = englishValue / ToModelUnits(units, quantity, 1);
  // A bound that is exactly a single is converted by FromModelUnits, as the page's other figures
  // are, so both read alike. Any other bound keeps the quotient in double precision.
  if (std::isfinite(single) && static_cast<double>(single) == englishValue) {
    const float kept = FromModelUnits(units, quantity, single);
    // The conversion can overflow a single for a very large bound; the quotient above then stands.
    if (std::isfinite(kept)) shown = kept;
  }
  // The fewest significant digits that read back as the same single.
  char text[32];
  // Nine significant digits tell any two singles apart, so the loop finds a match at the latest
  // there. 76.2 is tried as 8e+01, then 76, then 76.2, which reads back and ends the loop.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, shown);
    if (std::strtof(text, nullptr) == static_cast<float>(shown)) break;
  }
  return text;
}

// Reads the plate in calibers through nbl-table's own parser, so the page accepts what the command
// line accepts. Empty for a plate given as a length, for no text and for a refused one; callers
// that must tell these apart look at the fields.
std::optional<double> PlateOf(const PageFields& fields) {
  if (fields.Text(PageField::kPlate).empty() || fields.plateAsLength) return std::nullopt;
  const ParsedCommandLine parsed = Parse({Joined("plate", fields.Text(PageField::kPlate))});
  if (parsed.action != CommandAction::kRun) return std::nullopt;
  const std::vector<double>& plates = parsed.commandLine.request.platesCal;
  // The option's result is a list, but the report shows one plate, so a text that gives several is
  // not taken.
  if (plates.size() != 1) return std::nullopt;
  return plates.front();
}

// Uses the CSV's cell rule, so a number written into a field looks like the same number in the
// table.
std::string ValueText(float value) { return CsvCell(NumberCell(value)); }

// The shortest text of a list's value, in `units`, that the list's
// reader takes back as exactly `value` (model units).
std::string ExactText(std::string_view column, double value, Quantity quantity, Units units,
                      std::optional<double> ShotValues::* member) {
  // Starts from fresh ShotValues at each try, so a value set by an earlier text cannot pass for
  // this one's. The comparison is exact on purpose.
  const auto readsBack = [&](const char* text) {
    ShotValues values;
    return !SetShotValue(column, text, units, values) && values.*member == value;
  };
  const double given = value / ToModelUnits(units, quantity, 1);
  // A unit's factor may land the value given a step or two off the one
  // read: the value itself first, then its neighbours.
  double candidates[7] = {given, given, given, given, given, given, given};
  // Odd places step towards 0 and even ones upwards, each from the place two before it: 1 and 2
  // start from 0, 3 from 1, 4 from 2, 5 from 3 and 6 from 4. The search below thus tries the
  // nearest values first.
  for (int step = 1; step <= 3; ++step) {
    candidates[2 * step - 1] = std::nextafter(candidates[std::max(0, 2 * step - 3)], 0.0);
    candidates[2 * step] = std::nextafter(candidates[std::max(0, 2 * step - 2)], HUGE_VAL);
  }
  char text[40];
  for (const double candidate : candidates) {
    // Fewest digits first, so the first text that reads back is the shortest for this candidate;
    // 17 digits are enough to write any double exactly enough to read it back.
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, candidate);
      if (readsBack(text)) return text;
    }
  }
  // No candidate read back as the value, so the closest text is given and may differ from it in
  // the last place.
  std::snprintf(text, sizeof text, "%.17g", given);
  return text;
}

// "row 3, weight: ..." as a sentence: "Row 3, weight: ....", and a fault
// of the whole list: "The list is empty (...)."
std::string PageSentence(const std::string& fault) {
  // The first word decides: a row's fault gets its capital, a fault without a subject gets "The
  // list" before it, and any other is kept as it is. A full stop is added only where none ends the
  // text.
  std::string sentence = fault.starts_with("row ") ? "R" + fault.substr(1)
                         : fault.starts_with("is ") || fault.starts_with("has ") ||
                                 fault.starts_with("cannot ")
                             ? "The list " + fault
                             : fault;
  if (!sentence.ends_with('.')) sentence += '.';
  return sentence;
}

}  // namespace

std::string_view FieldKey(PageField field) { return Definition(field).key; }

std::string_view FieldLabel(PageField field) { return kLabels[static_cast<std::size_t>(field)]; }

std::string_view MessageKindKey(MessageKind kind) {
  switch (kind) {
    case MessageKind::kEmpty: return "empty";
    case MessageKind::kNotANumber: return "not-a-number";
    case MessageKind::kOutOfRange: return "out-of-range";
    case MessageKind::kNotWholeNumber: return "not-whole";
    case MessageKind::kBeyondComputableRange: return "beyond";
    case MessageKind::kBeyondModelRange: return "beyond-model";
    case MessageKind::kNotOffered: return "not-offered";
    case MessageKind::kTogether: return "together";
  }
  return {};
}

// Works on a copy, and only the ends of each text are cut. A text of nothing but blanks becomes
// empty, which for velocity and a plate in calibers means not given.
PageFields Trimmed(const PageFields& fields) {
  PageFields trimmed = fields;
  for (std::string& text : trimmed.texts) {
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    const std::size_t last = text.find_last_not_of(" \t\n\r");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }
  return trimmed;
}

// Words the core's refusal of a whole shot, found after the fields passed alone. The bounds in
// `error` are in the model's units and are converted for the message, while the refused value is
// shown as typed.
FieldMessage CoreRefusal(const nbl::InputError& error, Units units, const PageFields& fields) {
  PageField field = PageField::kNose;
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    const auto candidate = static_cast<PageField>(index);
    if (candidate != PageField::kNose && InputOf(candidate) == error.input) field = candidate;
  }
  // Handled before the general case because the limits in calibers have to be shown as lengths for
  // this shot's diameter; without both bounds only the unit is named.
  if (error.input == nbl::Input::kPlateThicknessIn) {
    // The plate as a length: its range is 0.001 to 6 calibers of this shot.
    std::string accepted(UnitWords(units, Quantity::kLength));
    if (error.lowest && error.highest) {
      accepted += " from " + ShownNumber(units, Quantity::kLength, *error.lowest) + " to " +
                  ShownNumber(units, Quantity::kLength, *error.highest) +
                  " (0.001 to 6 calibers)";
    }
    return Message(PageField::kPlate, KindOf(error.kind), units, fields.Text(PageField::kPlate),
                   accepted);
  }
  const Quantity quantity = Definition(field).quantity;
  std::string accepted = AcceptedText(field, units);
  // Names only the bound that was crossed. With bounds of 1 and 40 in the model's units, a value
  // of 50 adds ", at most 40" in English units, and a value of 0.5 adds ", at least 1".
  if (error.kind == nbl::ErrorKind::kBeyondComputableRange && error.lowest && error.highest) {
    accepted += error.value > *error.highest
                    ? ", at most " + ShownNumber(units, quantity, *error.highest)
                    : ", at least " + ShownNumber(units, quantity, *error.lowest);
  } else if (error.kind == nbl::ErrorKind::kBeyondModelRange && error.highest) {
    accepted += ", at most " + ShownNumber(units, quantity, *error.highest);
  }
  return Message(field, KindOf(error.kind), units, fields.Text(field), accepted);
}

const std::string& PageFields::Text(PageField field) const {
  return texts[static_cast<std::size_t>(field)];
}

std::string_view UnitsKey(Units units) { return units == Units::kMetric ? "metric" : "english"; }

// The reverse of UnitsKey. The match is exact, so another spelling or capital letters count as
// unknown, which callers report or replace by English.
std::optional<Units> UnitsOf(std::string_view key) {
  if (key == "english") return Units::kEnglish;
  if (key == "metric") return Units::kMetric;
  return std::nullopt;
}

// Returns either a request with no messages or at least one message, so an empty `messages` is the
// sign of success. The plate may be filled in even when the table is refused.
CheckedFields CheckFields(const PageFields& typed) {
  const PageFields fields = Trimmed(typed);
  CheckedFields checked;
  // The joined form keeps each typed text with its option. The format does not matter to the
  // check, but the line needs one.
  const ParsedCommandLine table = Parse(NblTableArguments(fields, "csv", true));
  // The plate is not among NblTableArguments, so it is read and judged apart from the table's
  // line.
  checked.plateCal = PlateOf(fields);
  if (fields.plateAsLength) checked.plateIn = PlateLengthOf(fields);
  // A plate in calibers may be absent, but one given as a length must have a usable value.
  const bool plateGood = fields.plateAsLength ? checked.plateIn.has_value()
                                              : fields.Text(PageField::kPlate).empty() ||
                                                    checked.plateCal.has_value();
  if (table.action == CommandAction::kRun && plateGood) {
    checked.table = table.commandLine.request;
    return checked;
  }
  checked.messages = MessagesOf(fields);
  // Every field passes alone, yet not together: the whole line's fault.
  if (checked.messages.empty()) {
    // Without this a refused line could come back with no message and pass for a good one.
    checked.messages.push_back(Message(PageField::kNose, MessageKind::kTogether, Units::kEnglish,
                                       "these fields do not make a table together (" +
                                           table.error + ")."));
  }
  return checked;
}

// Writes the fields as arguments without checking them, so a bad text reaches the parser and is
// refused there. Joined gives "--nose=..." as one argument, otherwise option and value are two.
// The plate is left out, and callers that need it add it themselves.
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
  // English is left out as the default; any other text is passed on, even an unknown one.
  if (fields.Text(PageField::kUnits) != "english") add("units", fields.Text(PageField::kUnits));
  for (const PageField field : kOptionFields) {
    if (field != PageField::kNose) add(Definition(field).option, fields.Text(field));
  }
  // The defaults, for example, give "0:2:0.01".
  add("thickness", fields.Text(PageField::kFrom) + ":" + fields.Text(PageField::kTo) + ":" +
                       fields.Text(PageField::kStep));
  if (!fields.Text(PageField::kVelocity).empty()) {
    add("velocity", fields.Text(PageField::kVelocity));
  }
  add("format", std::string(format));
  return arguments;
}

// Relies on the core's default shot having a shatter thickness for the nose, as DefaultPageFields
// does too: the optional is read without a check.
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
  // The texts stand in the order of PageField, and nothing but their position ties them to their
  // fields. The velocity is given as 1500 feet/second and converted, so metric units show the same
  // speed.
  fields.texts = {std::string(nbl::detail::NoseKey(nose)),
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

// Rewrites only the values that have a unit. A field that is empty or cannot be read keeps its
// text exactly as typed, blanks included, so switching units loses nothing.
PageFields FieldsInUnits(const PageFields& typed, Units units) {
  const PageFields fields = Trimmed(typed);
  PageFields converted = typed;
  converted.texts[static_cast<std::size_t>(PageField::kUnits)] = std::string(UnitsKey(units));
  // A plate given as a length is written as the same length, in inches
  // to the dialogue's 0.001.
  if (const std::optional<double> plateIn = fields.plateAsLength ? PlateLengthOf(fields)
                                                                 : std::nullopt) {
    // Rounded in inches before the conversion, whichever units are shown: 10 mm is 0.3937 in,
    // becomes 0.394 in and is written back in metric as about 10.008 mm.
    const float kept = static_cast<float>(std::round(*plateIn * 1000) / 1000);
    converted.texts[static_cast<std::size_t>(PageField::kPlate)] =
        ValueText(FromModelUnits(units, Quantity::kLength, kept));
  }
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
    // Each value is read on a line of its own, in the units it was typed in, so a fault in one
    // field does not keep the others from being converted.
    const ParsedCommandLine parsed =
        Parse({Joined("units", UnitsText(fields)),
               Joined(Definition(unitField.field).option, text), Joined("plate", "1")});
    // With an unknown units key the typed number has no known unit, so it is left alone even
    // though the line was read as English.
    if (parsed.action != CommandAction::kRun || !UnitsOf(fields.Text(PageField::kUnits))) {
      continue;
    }
    const nbl::Input input = unitField.field == PageField::kDiameter ? nbl::Input::kDiameter
                             : unitField.field == PageField::kWeight ? nbl::Input::kWeight
                             : unitField.field == PageField::kDensity
                                 ? nbl::Input::kPlateDensity
                                 : nbl::Input::kVelocity;
    const TableRequest& request = parsed.commandLine.request;
    // The optional holds a value here, because its option was on the line and the line was
    // accepted.
    const float kept = KeptValue(input, *(request.*unitField.value), request);
    converted.texts[static_cast<std::size_t>(unitField.field)] =
        ValueText(FromModelUnits(units, Definition(unitField.field).quantity, kept));
  }
  return converted;
}

// Each shot becomes a full set of fields: a copy of the page's with the list's own values written
// over it. Faults and shots are both returned, so the caller decides what to do with a list that
// has some of each. Numbers are read in the page's units, or in English ones when its key is
// unknown.
PastedShots ReadPastedShots(std::string_view list, const PageFields& fields) {
  const Units units = UnitsOf(Trimmed(fields).Text(PageField::kUnits)).value_or(Units::kEnglish);
  std::istringstream in{std::string(list)};
  const ShotListRead read = ReadShotList(in, units);
  PastedShots pasted;
  for (const std::string& fault : read.faults) pasted.faults.push_back(PageSentence(fault));
  const struct {
    PageField field;
    std::string_view column;
    Quantity quantity;
    std::optional<double> ShotValues::* value;
  } numberFields[] = {
      {PageField::kDiameter, "diameter", Quantity::kLength, &ShotValues::diameterIn},
      {PageField::kWeight, "weight", Quantity::kMass, &ShotValues::weightLb},
      {PageField::kQuality, "quality", Quantity::kPlain, &ShotValues::plateQuality},
      {PageField::kDensity, "density", Quantity::kDensity, &ShotValues::plateDensityLbPerIn3},
      {PageField::kShatter, "shatter", Quantity::kPlain, &ShotValues::shatterNormalCal},
  };
  for (const ListedShot& shot : read.list.shots) {
    // The reference holds only until the next emplace_back, which may move the elements, so it is
    // not kept beyond this turn of the loop.
    PastedShot& made = pasted.shots.emplace_back(PastedShot{shot.name, fields});
    if (shot.values.nose) {
      made.fields.texts[static_cast<std::size_t>(PageField::kNose)] =
          std::string(nbl::detail::NoseKey(*shot.values.nose));
    }
    for (const auto& number : numberFields) {
      const std::optional<double>& value = shot.values.*number.value;
      // A value the list does not give stays as the page has it.
      if (!value) continue;
      // ExactText rather than ValueText, which would round to a single: the field must read back
      // as the very number the list gave.
      made.fields.texts[static_cast<std::size_t>(number.field)] =
          ExactText(number.column, *value, number.quantity, units, number.value);
    }
  }
  return pasted;
}
