#include "python/cell_columns.h"

#include <utility>

namespace py = pybind11;

CellColumns::CellColumns(std::vector<ColumnSpec> specs, const std::vector<py::ssize_t>& shape) {
  for (ColumnSpec& spec : specs) {
    Output& output = outputs_.emplace_back();
    output.spec = std::move(spec);
    if (output.spec.flag) {
      py::array_t<bool> array(shape);
      output.flags = array.mutable_data();
      output.array = std::move(array);
    } else {
      py::array_t<double> array(shape);
      output.numbers = array.mutable_data();
      output.array = std::move(array);
    }
  }
}

py::dict CellColumns::Finish(bool scalar) {
  py::dict columns;
  for (Output& output : outputs_) {
    py::object column = output.array;
    if (!output.empty.empty()) {
      py::array objects = output.array.attr("astype")("object");
      py::object flat = objects.attr("reshape")(-1);
      for (const std::size_t element : output.empty) {
        flat[py::int_(element)] = py::none();
      }
      column = objects;
    }
    columns[py::str(output.spec.name)] = scalar ? column.attr("item")() : column;
  }
  return columns;
}
