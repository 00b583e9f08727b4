/*
 * Allocates one numpy array per column and keeps a raw pointer into its buffer, so cells can be
 * filled without Python calls, then gathers the arrays into a dict in layout order.
 */
#include "python/cell_columns.h"

#include <utility>

namespace py = pybind11;

CellColumns::CellColumns(std::vector<ColumnLayout> layouts,
                         const std::vector<py::ssize_t>& shape) {
  for (ColumnLayout& layout : layouts) {
    Output& output = outputs_.emplace_back();
    output.layout = std::move(layout);
    if (output.layout.flag) {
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
      // The astype copy is contiguous, so reshape(-1) yields a view of it: None written at a flat
      // index lands in `objects` at its place in the block.
      py::object flat = objects.attr("reshape")(-1);
      for (const std::size_t element : output.empty) {
        flat[py::int_(element)] = py::none();
      }
      column = objects;
    }
    columns[py::str(output.layout.name)] = scalar ? column.attr("item")() : column;
  }
  return columns;
}
