/*
 * Words how a call's inputs leave the model's data and issues the result as one Python warning.
 * Add turns each item into a phrase and keeps it unless the same text is already held; Warn orders
 * the phrases, joins them behind the nose's name and hands them to Python. Values are converted
 * from the model's units as they are worded, so one note should be given the same units
 * throughout, or one fact could stand in it twice.
 */
#include "python/outside_data.h"

#include <algorithm>

#include <pybind11/pybind11.h>

#include "tables/plain_number.h"

namespace py = pybind11;

namespace {

std::string Number(Units units, Quantity quantity, float value) {
  return PlainNumber(FromModelUnits(units, quantity, value));
}

// The unit after a number: "in", "lb", "degrees", "caliber" up to 1.
std::string UnitAfter(Units units, Quantity quantity, nbl::Input input, float value) {
  if (quantity != Quantity::kPlain) return std::string(UnitSymbol(units, quantity));
  if (input == nbl::Input::kObliquity) return "degrees";
  return value <= 1 ? "caliber" : "calibers";
}

// "0.7874 to 3 in", "3 in", "up to 60 degrees", "from 0.2 caliber".
std::string SpanText(Units units, Quantity quantity, nbl::Input input, const nbl::DataSpan& span) {
  const auto with = [&](float value) {
    return Number(units, quantity, value) + " " + UnitAfter(units, quantity, input, value);
  };
  if (span.lowest && span.highest) {
    if (*span.lowest == *span.highest) return with(*span.highest);
    return Number(units, quantity, *span.lowest) + " to " + with(*span.highest);
  }
  if (span.highest) return "up to " + with(*span.highest);
  if (span.lowest) return "from " + with(*span.lowest);
  return "any";
}

std::string PhraseOf(const nbl::OutsideData& outside, Units units) {
  const Quantity quantity = QuantityOf(outside.input);
  switch (outside.input) {
    case nbl::Input::kDiameter:
      return "diameter " + Number(units, quantity, outside.value) + " " +
             std::string(UnitSymbol(units, quantity)) + " (data: " +
             SpanText(units, quantity, outside.input, outside.data) + ")";
    case nbl::Input::kWeight:
      return "weight " + Number(units, quantity, outside.value) + " " +
             std::string(UnitSymbol(units, quantity)) + " (data at this diameter: " +
             SpanText(units, quantity, outside.input, outside.data) + ")";
    default: break;
  }
  // Obliquities and plates: the side of the data left, which stays the
  // same from call to call.
  const bool below = outside.data.lowest && outside.value < *outside.data.lowest;
  const float bound = below ? *outside.data.lowest : outside.data.highest.value_or(outside.value);
  const std::string what = outside.input == nbl::Input::kObliquity ? "obliquities" : "plates";
  return what + (below ? " below " : " above ") + Number(units, quantity, bound) + " " +
         UnitAfter(units, quantity, outside.input, bound);
}

}  // namespace

Extremes ExtremesOf(const double* values, std::size_t count) {
  const auto [lowest, highest] = std::minmax_element(values, values + count);
  return {.lowest = *lowest, .highest = *highest};
}

void OutsideDataNote::Add(const nbl::Result<std::vector<nbl::OutsideData>>& outside,
                          Units units) {
  if (!outside.ok()) return;
  for (const nbl::OutsideData& item : outside.value()) {
    std::string text = PhraseOf(item, units);
    const bool met = std::any_of(phrases_.begin(), phrases_.end(),
                                 [&text](const Phrase& phrase) { return phrase.text == text; });
    if (!met) phrases_.push_back({.input = item.input, .text = std::move(text)});
  }
}

void OutsideDataNote::Warn(nbl::Nose nose) const {
  if (phrases_.empty()) return;
  std::vector<Phrase> ordered = phrases_;
  // The order is that of the nbl::Input enumerators, so reordering them reorders the message. The
  // sort is stable: phrases of one input, such as plates below and plates above, stay as they were
  // added.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Phrase& a, const Phrase& b) {
    return static_cast<int>(a.input) < static_cast<int>(b.input);
  });
  std::string message = nose == nbl::Nose::kTaperedFlat ? "tapered flat nose" : "full flat nose";
  message += ": outside the model's data, so extrapolated: ";
  for (std::size_t index = 0; index < ordered.size(); ++index) {
    message += (index == 0 ? "" : "; ") + ordered[index].text;
  }
  // Looked up when a warning is due, not when the extension loads: the package nbl imports this
  // extension, so it is not yet complete at that time.
  const py::object category = py::module_::import("nbl").attr("ExtrapolationWarning");
  // Level 1: the warning is the caller's line, as the call is a C function.
  if (PyErr_WarnEx(category.ptr(), message.c_str(), 1) < 0) throw py::error_already_set();
}
