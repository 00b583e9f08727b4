// The page's fields as typed, checked by the table library's command-line
// rules: each field's text goes to nbl-table's reader as the value of its
// option, so the page refuses exactly what nbl-table refuses, with the
// same words (the dialogue's reading rule, then the core's limits, in the
// units given). Every bad field gets its own message in the page's words,
// naming its label and what it accepts in the fields' units, so the page
// can mark each one; nothing is computed from a bad value. Blanks around
// a value are ignored. The same texts make the command line of the page's
// downloads, so a link and a command say the same thing. Writes nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nbl_core.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

// The fields, in the order of nbl-table's help. The thickness range is
// three fields; in the address and on the command line it is one value,
// FROM:TO:STEP. The plate is the report's, not nbl-table's --plate.
enum class PageField {
  kNose, kUnits, kDiameter, kWeight, kQuality, kDensity, kShatter, kObliquity,
  kFrom, kTo, kStep, kVelocity, kPlate,
};
constexpr std::size_t kPageFieldCount = 13;

// "nose", "units", "diameter", ..., "from", "to", "step", "velocity",
// "plate": the address keys (nbl-table's option names) and the page's
// element names.
[[nodiscard]] std::string_view FieldKey(PageField field);

struct PageFields {
  std::array<std::string, kPageFieldCount> texts;  // by PageField
  // The report's plate is a length in the fields' units (inches or
  // millimetres), taken as the dialogue's single-plate entry takes it,
  // rather than calibers.
  bool plateAsLength = false;

  [[nodiscard]] const std::string& Text(PageField field) const;
};

// The fields with the blanks around each text removed, as the page reads
// them: " 2 " is 2.
[[nodiscard]] PageFields Trimmed(const PageFields& fields);

// Why a field is refused, as the page words it: empty, not a number, out
// of the range its entry accepts, not a whole number, beyond what the
// shot's figures allow, a choice the page does not offer, or a fault of
// the fields together.
enum class MessageKind {
  kEmpty, kNotANumber, kOutOfRange, kNotWholeNumber, kBeyondComputableRange, kBeyondModelRange,
  kNotOffered, kTogether,
};

struct FieldMessage {
  PageField field = PageField::kNose;
  MessageKind kind = MessageKind::kTogether;
  // One sentence in the page's words and units, starting with the field's
  // label: "Diameter: 0 is out of range; enter inches greater than 0."
  std::string message;
};

// "empty", "not-a-number", "out-of-range", "not-whole", "beyond",
// "not-offered", "together": the kinds' names for the page's script.
[[nodiscard]] std::string_view MessageKindKey(MessageKind kind);

// The field's label on the page: "Diameter", "Thickness from", ...
[[nodiscard]] std::string_view FieldLabel(PageField field);

// The core's refusal of a value, in the page's words and the fields'
// units, under the field it is about, quoting that field's text.
[[nodiscard]] FieldMessage CoreRefusal(const nbl::InputError& error, Units units,
                                       const PageFields& fields);

struct CheckedFields {
  // The table's request as nbl-table reads it, in the model's units;
  // meaningful only without messages.
  TableRequest table;
  std::optional<double> plateCal;      // the report's plate; empty field: none
  std::optional<double> plateIn;       // the same given as a length, in inches
  std::vector<FieldMessage> messages;  // one per bad field, in page order
};

// Checks every field, each with its own message.
[[nodiscard]] CheckedFields CheckFields(const PageFields& fields);

// The arguments of nbl-table for the fields' table (without the report's
// plate): --nose ... --thickness FROM:TO:STEP [--velocity V] --format F,
// as `--option value` pairs, or as `--option=value` with `joined`, which
// reads any text as a value.
[[nodiscard]] std::vector<std::string> NblTableArguments(const PageFields& fields,
                                                         std::string_view format,
                                                         bool joined = false);

// The page's initial texts: the dialogue's initial values for `nose`, the
// plates 0 to 2 calibers by 0.01, a striking velocity of 1500 feet/second
// and the report's plate 1 caliber, written in `units`.
[[nodiscard]] PageFields DefaultPageFields(nbl::Nose nose, Units units);

// The default right-angles shatter thickness of the nose, as text.
[[nodiscard]] std::string DefaultShatterText(nbl::Nose nose);

// The fields with units `units`: every length, mass, density and
// velocity that is good now is written as nbl-table writes its kept value
// in those units; any other text stays as it is.
[[nodiscard]] PageFields FieldsInUnits(const PageFields& fields, Units units);

// A density given in pounds per cubic inch as the page offers it in
// `units`, as text.
[[nodiscard]] std::string DensityText(double densityLbPerIn3, Units units);

// A shot of a pasted list: its name (empty without one) and the fields
// with the list's values in place of the given ones.
struct PastedShot {
  std::string name;
  PageFields fields;
};

struct PastedShots {
  std::vector<PastedShot> shots;
  // In the page's words, one sentence each: "Row 3, weight: '-1' is out
  // of range (accepted: pounds, greater than 0)."; empty when the list is
  // good, and then no shot is missing.
  std::vector<std::string> faults;
};

// Reads `list`, in nbl-table's list-of-shots CSV with values in the
// fields' units, by the table library's reader. A column the list lacks,
// or an empty cell, keeps the field's text; a value given is written so
// that it reads back as exactly the value read. On any fault no shot is
// answered.
[[nodiscard]] PastedShots ReadPastedShots(std::string_view list, const PageFields& fields);

// "english" or "metric", and back; empty for any other text.
[[nodiscard]] std::string_view UnitsKey(Units units);
[[nodiscard]] std::optional<Units> UnitsOf(std::string_view key);
