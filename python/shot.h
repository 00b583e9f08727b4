// nbl.Shot: a shot and its plate material, checked once, with the four
// questions nbl-table answers: a table of plates, the limits of plates,
// the single-plate report, and which plates a velocity perforates. The
// values given and returned are in the shot's units (english or metric,
// as nbl-table's --units); the core computes in English units, and every
// conversion and column is the table library's. Calls release the GIL
// while they compute; a Shot never changes and may be used from several
// threads at once.
#pragma once

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include "core/nbl_core.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

class Shot {
 public:
  // Raises nbl.InputError for a value the core refuses, TypeError for a
  // value of the wrong type. An argument that is None takes nbl-table's
  // default for the nose.
  Shot(const pybind11::object& nose, const pybind11::object& diameter,
       const pybind11::object& weight, const pybind11::object& quality,
       const pybind11::object& density, const pybind11::object& shatter,
       const pybind11::object& units);

  [[nodiscard]] pybind11::dict Table(const pybind11::object& thickness,
                                     const pybind11::object& obliquity,
                                     const pybind11::object& velocity) const;
  [[nodiscard]] pybind11::dict Limits(const pybind11::object& thickness,
                                      const pybind11::object& obliquity) const;
  [[nodiscard]] pybind11::dict Report(const pybind11::object& thickness,
                                      const pybind11::object& velocity,
                                      const pybind11::object& obliquity) const;
  [[nodiscard]] pybind11::dict PerforatedBy(const pybind11::object& velocity,
                                            const pybind11::object& obliquity) const;

  [[nodiscard]] std::string Repr() const;

 private:
  // The request with the shot's values, in English units, for the
  // table library.
  TableRequest request_;
  std::string repr_;
};
