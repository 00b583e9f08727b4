// The columns of a block of rows as numpy arrays, in the order and under
// the names of nbl-table's CSV: a number column as float64 (an empty cell
// is NaN), a flag column as bool. A flag column with an empty cell, which
// cannot hold NaN, becomes an object array with None there. Which kind a
// column is comes from its cell in a row where every value is present.
// Make and finish a CellColumns with the GIL held; Store needs none.
#pragma once

#include <cassert>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "python/cell_values.h"
#include "tables/output_parts.h"

struct ColumnLayout {
  std::string name;  // in the units of the output
  bool flag = false;
};

class CellColumns {
 public:
  // Every array of `shape` (C order).
  CellColumns(std::vector<ColumnLayout> layouts, const std::vector<pybind11::ssize_t>& shape);

  // The cell of `column` for the element `flat`. Inlined into the loops
  // over plates, where the cell's kind is known.
  [[gnu::always_inline]] void Store(std::size_t column, std::size_t flat, const Cell& cell) {
    Output& output = outputs_[column];
    switch (cell.kind) {
      case Cell::Kind::kNumber:
        assert(!output.layout.flag);
        output.numbers[flat] = CsvCellValue(cell.number);
        return;
      case Cell::Kind::kFlag:
        assert(output.layout.flag);
        output.flags[flat] = cell.flag;
        return;
      case Cell::Kind::kNone:
        if (output.layout.flag) {
          output.flags[flat] = false;
          output.empty.push_back(flat);
        } else {
          output.numbers[flat] = std::numeric_limits<double>::quiet_NaN();
        }
        return;
    }
  }

  // The values of number column `column` and of flag column `column`,
  // for a loop that stores a block of one column itself, by Store's rule
  // for a cell of that kind.
  [[nodiscard]] double* Numbers(std::size_t column) {
    assert(!outputs_[column].layout.flag);
    return outputs_[column].numbers;
  }
  [[nodiscard]] bool* Flags(std::size_t column) {
    assert(outputs_[column].layout.flag);
    return outputs_[column].flags;
  }

  // The columns by name, in order: arrays, or plain Python values (float,
  // bool, None) when `scalar`.
  [[nodiscard]] pybind11::dict Finish(bool scalar);

 private:
  struct Output {
    ColumnLayout layout;
    pybind11::array array;
    double* numbers = nullptr;
    bool* flags = nullptr;
    std::vector<std::size_t> empty;  // flag cells with no value
  };
  std::vector<Output> outputs_;
};
