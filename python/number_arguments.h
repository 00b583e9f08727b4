// The number arguments of the module's calls as numpy sees them: a Python
// int or float, a numpy number, or anything numpy reads as an array of
// integers or floats; bools, strings and other objects raise TypeError
// naming the argument. Arrays of several arguments broadcast together as
// numpy broadcasts them, and BroadcastLoop visits their elements in C
// order with no Python object touched, so the loop runs with the GIL
// released. The values are as given: the core checks them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "python/input_errors.h"

// One argument as an array of doubles; a scalar is an array of no axes.
struct NumberArgument {
  std::string name;
  pybind11::array_t<double> values;

  [[nodiscard]] bool Scalar() const { return values.ndim() == 0; }
};

// Reads `given` as the numbers of argument `name`; raises TypeError for
// anything that is not numbers, saying that `name` must be `expected`.
[[nodiscard]] NumberArgument ReadNumbers(
    pybind11::handle given, std::string_view name,
    std::string_view expected = "a number or an array of numbers");

// Reads one number; raises TypeError for anything else, an array too.
[[nodiscard]] double ReadNumber(pybind11::handle given, std::string_view name);

// Reads numbers of at most one axis, as a list: a scalar is a list of one.
[[nodiscard]] std::vector<double> ReadNumberList(const NumberArgument& argument);

// The element `flat` (a C-order index into `shape`) as the index of the
// same value in `argument`, which broadcasts to `shape`.
[[nodiscard]] ElementPlace PlaceIn(const NumberArgument& argument,
                                   const std::vector<pybind11::ssize_t>& shape,
                                   std::size_t flat);

// Up to three arguments broadcast together.
class BroadcastLoop {
 public:
  static constexpr std::size_t kMaxArguments = 3;

  // Raises ValueError naming the arguments when they do not broadcast.
  explicit BroadcastLoop(const std::vector<const NumberArgument*>& arguments);

  [[nodiscard]] const std::vector<pybind11::ssize_t>& Shape() const { return shape_; }
  [[nodiscard]] std::size_t Size() const { return size_; }
  [[nodiscard]] bool Scalar() const { return scalar_; }

  // Argument i's values in C order over the whole shape, when they lie
  // one after another in memory as they are visited (nothing repeated by
  // the broadcast); null otherwise. Needs no GIL.
  [[nodiscard]] const double* ContiguousValues(std::size_t argument) const;

  // Calls body(flat, values) for each element in C order, values[i] being
  // argument i's, until body returns false. Needs no GIL.
  template <typename Body>
  void Run(Body&& body) const;

 private:
  std::vector<pybind11::array> views_;  // broadcast, read-only, kept alive
  std::vector<pybind11::ssize_t> shape_;
  std::array<const char*, kMaxArguments> data_{};
  std::array<std::vector<pybind11::ssize_t>, kMaxArguments> strides_;
  std::size_t count_ = 0;
  std::size_t size_ = 1;
  bool scalar_ = true;
};

template <typename Body>
void BroadcastLoop::Run(Body&& body) const {
  std::array<double, kMaxArguments> values{};
  const auto load = [&](const std::array<const char*, kMaxArguments>& at) {
    for (std::size_t argument = 0; argument < count_; ++argument) {
      values[argument] = *reinterpret_cast<const double*>(at[argument]);
    }
  };
  if (size_ == 0) return;
  if (shape_.empty()) {
    load(data_);
    body(std::size_t{0}, values);
    return;
  }
  // The last axis runs innermost; the others count like an odometer.
  const std::size_t axes = shape_.size();
  const std::size_t inner = static_cast<std::size_t>(shape_[axes - 1]);
  std::vector<pybind11::ssize_t> index(axes, 0);
  std::array<const char*, kMaxArguments> rowStart = data_;
  for (std::size_t flat = 0; flat < size_;) {
    std::array<const char*, kMaxArguments> at = rowStart;
    for (std::size_t column = 0; column < inner; ++column, ++flat) {
      load(at);
      if (!body(flat, values)) return;
      for (std::size_t argument = 0; argument < count_; ++argument) {
        at[argument] += strides_[argument][axes - 1];
      }
    }
    for (std::size_t axis = axes - 1; axis-- > 0;) {
      for (std::size_t argument = 0; argument < count_; ++argument) {
        rowStart[argument] += strides_[argument][axis];
      }
      if (++index[axis] < shape_[axis]) break;
      for (std::size_t argument = 0; argument < count_; ++argument) {
        rowStart[argument] -= strides_[argument][axis] * shape_[axis];
      }
      index[axis] = 0;
    }
  }
}
