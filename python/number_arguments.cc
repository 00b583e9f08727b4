/*
 * Turns Python arguments into arrays of doubles and lines several of them up for one loop.
 * ReadNumbers does the type checks, for ReadNumber too, and its result feeds ReadNumberList and
 * BroadcastLoop, whose views keep alive the memory its raw pointers refer to. PlaceIn leads back
 * from a position in the loop to the element the caller passed. Reading and the constructor need
 * the GIL.
 */
#include "python/number_arguments.h"

namespace py = pybind11;

namespace {

py::module_ Numpy() { return py::module_::import("numpy"); }

}  // namespace

NumberArgument ReadNumbers(py::handle given, std::string_view name, std::string_view expected) {
  // A bool is an int to Python, but never a thickness or a velocity.
  if (PyBool_Check(given.ptr())) RaiseTypeError(name, expected, given);
  py::array array;
  try {
    array = Numpy().attr("asarray")(given);
  } catch (const py::error_already_set&) {
    RaiseTypeError(name, expected, given);
  }
  const char kind = array.dtype().kind();
  if (kind != 'i' && kind != 'u' && kind != 'f') RaiseTypeError(name, expected, given);
  // c_style lays the doubles out one after another, which ReadNumberList relies on when it copies
  // size() values from data().
  return {.name = std::string(name),
          .values = py::array_t<double, py::array::c_style | py::array::forcecast>(array)};
}

double ReadNumber(py::handle given, std::string_view name) {
  const NumberArgument argument = ReadNumbers(given, name, "a number");
  if (!argument.Scalar()) RaiseTypeError(name, "a number", given);
  return *argument.values.data();
}

std::vector<double> ReadNumberList(const NumberArgument& argument) {
  if (argument.values.ndim() > 1) {
    throw py::type_error(argument.name + " must be a number or a sequence of numbers, not an "
                         "array of " + std::to_string(argument.values.ndim()) + " axes");
  }
  const double* values = argument.values.data();
  return std::vector<double>(values, values + argument.values.size());
}

ElementPlace PlaceIn(const NumberArgument& argument, const std::vector<py::ssize_t>& shape,
                     std::size_t flat) {
  std::vector<py::ssize_t> broadcastIndex(shape.size());
  // Peels off the last axis first: in shape (2, 3), flat 4 gives 4 % 3 = 1, then 4 / 3 = 1, so
  // index (1, 1). An argument of shape (3,) then yields [1], one of shape (2, 1) yields [1, 0].
  for (std::size_t axis = shape.size(); axis-- > 0;) {
    broadcastIndex[axis] = static_cast<py::ssize_t>(flat % static_cast<std::size_t>(shape[axis]));
    flat /= static_cast<std::size_t>(shape[axis]);
  }
  // The argument's axes are the last ones; where it has one element, it
  // was repeated.
  const std::size_t axes = static_cast<std::size_t>(argument.values.ndim());
  std::vector<py::ssize_t> index(axes);
  for (std::size_t axis = 0; axis < axes; ++axis) {
    const py::ssize_t extent = argument.values.shape(static_cast<py::ssize_t>(axis));
    index[axis] = extent == 1 ? 0 : broadcastIndex[shape.size() - axes + axis];
  }
  return {.argument = argument.name, .index = index};
}

// Takes one to kMaxArguments arguments: data_ and strides_ have that many slots, and the shape is
// read from the first view.
BroadcastLoop::BroadcastLoop(const std::vector<const NumberArgument*>& arguments)
    : count_(arguments.size()) {
  py::tuple arrays(arguments.size());
  for (std::size_t argument = 0; argument < arguments.size(); ++argument) {
    arrays[argument] = arguments[argument]->values;
  }
  py::list views;
  try {
    views = Numpy().attr("broadcast_arrays")(*arrays);
  } catch (const py::error_already_set& error) {
    if (!error.matches(PyExc_ValueError)) throw;
    std::string names, shapes;
    for (const NumberArgument* argument : arguments) {
      names += (names.empty() ? "" : ", ") + argument->name;
      shapes += (shapes.empty() ? "" : " and ") +
                std::string(py::str(argument->values.attr("shape")));
    }
    throw py::value_error(names + ": shapes " + shapes + " do not broadcast together");
  }
  for (std::size_t argument = 0; argument < arguments.size(); ++argument) {
    views_.push_back(views[argument].cast<py::array>());
    const py::array& view = views_.back();
    data_[argument] = static_cast<const char*>(view.data());
    strides_[argument].assign(view.strides(), view.strides() + view.ndim());
    scalar_ = scalar_ && arguments[argument]->Scalar();
  }
  shape_.assign(views_.front().shape(), views_.front().shape() + views_.front().ndim());
  // A shape without axes leaves the size at 1; an extent of 0 makes it 0.
  for (const py::ssize_t extent : shape_) size_ *= static_cast<std::size_t>(extent);
}

const double* BroadcastLoop::ContiguousValues(std::size_t argument) const {
  py::ssize_t expected = sizeof(double);
  for (std::size_t axis = shape_.size(); axis-- > 0;) {
    // Shape (2, 3) needs strides of 24 and 8 bytes. A repeated axis has stride 0 and gives null;
    // an axis of extent 1 is never stepped along, so its stride doesn't matter.
    if (shape_[axis] != 1 && strides_[argument][axis] != expected) return nullptr;
    expected *= shape_[axis];
  }
  return reinterpret_cast<const double*>(data_[argument]);
}
