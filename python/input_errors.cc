/*
 * Turns rejected inputs into Python exceptions. An nbl::InputError is worded in the caller's
 * units, given the Python form of the hint and, for an array element, prefixed with its place; a
 * rejected word gets a message of its own. Both end in Raise, which builds the nbl.InputError
 * instance, while a wrong argument type becomes a plain TypeError. The raising functions create
 * Python objects, so the GIL must be held.
 */
#include "python/input_errors.h"

#include "tables/command_line.h"

namespace py = pybind11;

namespace {

// The text in the core's message after "(accepted: ", which states the
// range that holds for the shot's other inputs; the input's own range
// when the message has none.
std::string AcceptedPart(const nbl::InputError& error, std::string_view message) {
  constexpr std::string_view kOpening = "(accepted: ";
  // The last opening counts, and the text must end with its closing parenthesis. "x (accepted: 0
  // to 80)" has the opening at 2, so the 7 characters from 13 are kept: "0 to 80".
  const std::size_t start = message.rfind(kOpening);
  if (start == std::string_view::npos || !message.ends_with(')')) {
    return std::string(nbl::AcceptedRange(error.input));
  }
  const std::size_t first = start + kOpening.size();
  return std::string(message.substr(first, message.size() - 1 - first));
}

std::string IndexText(const std::vector<py::ssize_t>& index) {
  std::string text = "[";
  for (std::size_t axis = 0; axis < index.size(); ++axis) {
    if (axis > 0) text += ", ";
    text += std::to_string(index[axis]);
  }
  return text + "]";
}

[[noreturn]] void Raise(const std::string& message, std::string_view option,
                        std::string_view kind, const std::string& accepted,
                        const py::object& index) {
  const py::object type = py::module_::import("nbl").attr("InputError");
  const py::object error = type(message, py::arg("input") = option, py::arg("kind") = kind,
                                py::arg("accepted") = accepted, py::arg("index") = index);
  // The instance is built first because it carries keyword attributes besides its message.
  // PyErr_SetObject makes it the pending Python error, which error_already_set then picks up and
  // carries through the C++ frames, so nothing may come between the two.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace

// The plate thickness in either unit and the three range inputs share one name, as they all report
// the "thickness" argument; RaiseInputError overrides it for a plate given as a length.
std::string_view OptionNameOf(nbl::Input input) {
  switch (input) {
    case nbl::Input::kNose: return "nose";
    case nbl::Input::kDiameter: return "diameter";
    case nbl::Input::kWeight: return "weight";
    case nbl::Input::kPlateQuality: return "quality";
    case nbl::Input::kPlateDensity: return "density";
    case nbl::Input::kShatterNormal: return "shatter";
    case nbl::Input::kObliquity: return "obliquity";
    case nbl::Input::kPlateThickness:
    case nbl::Input::kPlateThicknessIn:
    case nbl::Input::kRangeFrom:
    case nbl::Input::kRangeTo:
    case nbl::Input::kRangeStep: return "thickness";
    case nbl::Input::kVelocity: return "velocity";
  }
  return "unknown input";
}

std::string_view KindName(nbl::ErrorKind kind) {
  switch (kind) {
    case nbl::ErrorKind::kNone: return "none";
    case nbl::ErrorKind::kNotANumber: return "not_a_number";
    case nbl::ErrorKind::kOutOfRange: return "out_of_range";
    case nbl::ErrorKind::kNotWholeNumber: return "not_whole_number";
    case nbl::ErrorKind::kBeyondComputableRange: return "beyond_computable_range";
    case nbl::ErrorKind::kBeyondModelRange: return "beyond_model_range";
    case nbl::ErrorKind::kUnknownInput: return "unknown_input";
  }
  return "unknown_input";
}

std::string MetricHintInPython(const nbl::InputError& error, Units units) {
  // nbl-table's hint, with the keyword in place of its option.
  std::string hint = MetricHint(error, units);
  constexpr std::string_view kOption = "--units metric";
  // A hint without the option text, an empty one included, passes through unchanged.
  if (const std::size_t at = hint.find(kOption); at != std::string::npos) {
    hint.replace(at, kOption.size(), "units=\"metric\"");
  }
  return hint;
}

void RaiseInputError(const nbl::InputError& error, Units units,
                     const std::optional<ElementPlace>& place) {
  const std::string worded = ErrorInUnits(error, units) + MetricHintInPython(error, units);
  std::string message = worded;
  py::object index = py::none();
  // No place, or one with an empty index, leaves the message unprefixed and the exception's index
  // None. Otherwise argument "obliquity" with index {1, 2} gives "obliquity[1, 2]: " before the
  // message and the tuple (1, 2).
  if (place && !place->index.empty()) {
    message = place->argument + IndexText(place->index) + ": " + message;
    py::tuple items(place->index.size());
    for (std::size_t axis = 0; axis < place->index.size(); ++axis) {
      items[axis] = py::int_(place->index[axis]);
    }
    index = items;
  }
  // A plate given as a length is named for the argument that takes it.
  const std::string_view option = error.input != nbl::Input::kPlateThicknessIn
                                      ? OptionNameOf(error.input)
                                  : units == Units::kMetric ? "thickness_mm"
                                                            : "thickness_in";
  // The accepted range is cut from `worded`, the text in the caller's units without the element
  // prefix.
  Raise(message, option, KindName(error.kind), AcceptedPart(error, worded), index);
}

void RaiseWordError(std::string_view option, std::string_view given, std::string_view accepted) {
  const std::string message = std::string(option) + " '" + std::string(given) +
                              "' is not accepted (accepted: " + std::string(accepted) + ")";
  Raise(message, option, KindName(nbl::ErrorKind::kUnknownInput), std::string(accepted),
        py::none());
}

void RaiseTypeError(std::string_view argument, std::string_view expected, py::handle given) {
  // __name__ is the bare class name without its module, so a str argument ends the message with
  // "not str".
  const std::string typeName = py::str(py::type::handle_of(given).attr("__name__"));
  throw py::type_error(std::string(argument) + " must be " + std::string(expected) + ", not " +
                       typeName);
}
