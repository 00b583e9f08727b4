// The page's fields as typed, checked as nbl-table checks its options and
// the dialogue checks its entries: the text becomes a number only by the
// dialogue's reading rule (core/number_reading.h), then the core's limits
// decide. Every bad field gets its own message naming it and what it
// accepts, so the page can mark each one; nothing is computed from a bad
// value. The same texts, unchanged, make the nbl-table command line the
// page's downloads come from, so a link and a command say the same thing.
// Units are English (inches, pounds, pounds per cubic inch, feet/second,
// degrees, calibers). Writes nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/nbl_core.h"

// The fields, in the order of the page and of nbl-table's help. The
// thickness range is three fields; in the address and on the command line
// they are one value, FROM:TO:STEP.
enum class PageField {
  kNose, kDiameter, kWeight, kQuality, kDensity, kShatter, kObliquity,
  kFrom, kTo, kStep, kVelocity, kPlate,
};
constexpr std::size_t kPageFieldCount = 12;

// "nose", "diameter", ..., "from", "to", "step", "velocity", "plate": the
// address keys (nbl-table's option names), and the page's element names.
[[nodiscard]] std::string_view FieldKey(PageField field);

struct PageFields {
  std::array<std::string, kPageFieldCount> texts;  // by PageField

  [[nodiscard]] const std::string& Text(PageField field) const;
};

// What the page computes once every field is good.
struct PageRequest {
  nbl::ShotAndPlate shot;  // obliquityDeg is set per table
  std::vector<double> obliquitiesDeg;
  nbl::ThicknessRange range;
  std::optional<double> velocityFps;  // empty field: no report columns
  std::optional<double> plateCal;     // empty field: no single-plate report
};

struct FieldMessage {
  PageField field = PageField::kNose;
  std::string message;  // one line
};

struct CheckedFields {
  PageRequest request;               // meaningful only without messages
  std::vector<FieldMessage> messages;  // one per bad field, in page order
};

// The page's initial texts for `nose`: the dialogue's initial values, the
// plates 0 to 2 calibers by 0.01, a striking velocity of 1500 feet/second
// and the report's plate 1 caliber.
[[nodiscard]] PageFields DefaultPageFields(nbl::Nose nose);

// The default right-angles shatter thickness of the nose, as text.
[[nodiscard]] std::string DefaultShatterText(nbl::Nose nose);

// Checks every field, each with its own message.
[[nodiscard]] CheckedFields CheckFields(const PageFields& fields);

// The arguments of nbl-table for the fields' table (the report's plate
// is not among them): --nose ... --thickness FROM:TO:STEP [--velocity V]
// --format FORMAT. Requires: fields that passed CheckFields.
[[nodiscard]] std::vector<std::string> NblTableArguments(const PageFields& fields,
                                                         std::string_view format);
