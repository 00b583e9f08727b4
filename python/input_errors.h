// How the module reports bad input to Python. A value the core refuses
// raises nbl.InputError (a ValueError) with the core's message, the
// nbl-table option that takes the value (.input), why (.kind) and what
// the input accepts (.accepted); an element of an array is named by its
// index, in the message and in .index; a plate given as a length is
// named "thickness_in" (metric: "thickness_mm"). A value of the wrong type raises
// TypeError. Every function here that raises needs the GIL.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/nbl_core.h"
#include "tables/units.h"

// nbl-table's option for a core input: "diameter", "quality", "density",
// "shatter", "obliquity", "thickness" (a plate or FROM, TO, STEP),
// "velocity".
[[nodiscard]] std::string_view OptionNameOf(nbl::Input input);

// "not_a_number", "out_of_range", "not_whole_number",
// "beyond_computable_range", "unknown_input".
[[nodiscard]] std::string_view KindName(nbl::ErrorKind kind);

// Where in an argument a bad value stands: the argument's name and the
// index of the element in it, empty for a scalar.
struct ElementPlace {
  std::string argument;
  std::vector<pybind11::ssize_t> index;
};

// Raises nbl.InputError for `error`, worded in the shot's units as
// nbl-table words it, prefixing "thickness[3]: " to the message when the
// value is an element of an array.
[[noreturn]] void RaiseInputError(const nbl::InputError& error, Units units,
                                  const std::optional<ElementPlace>& place = std::nullopt);

// Raises nbl.InputError for a word that is not one of the accepted ones
// (the nose, the units), with the message nbl-table gives.
[[noreturn]] void RaiseWordError(std::string_view option, std::string_view given,
                                 std::string_view accepted);

// Raises TypeError: "`argument` must be `expected`, not `typeName`".
[[noreturn]] void RaiseTypeError(std::string_view argument, std::string_view expected,
                                 pybind11::handle given);

// The words that end the message of an English diameter refused as
// beyond the model's range when the same number, read as millimetres, is
// inside it, in Python's words: "; did you mean units=\"metric\"?".
// Empty otherwise.
[[nodiscard]] std::string MetricHintInPython(const nbl::InputError& error, Units units);
