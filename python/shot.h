// nbl.Shot: a shot and its plate material, checked once, with the four
// questions nbl-table answers: a table of plates, the limits of plates,
// the single-plate report, and which plates a velocity perforates. The
// values given and returned are in the shot's units (english or metric,
// as nbl-table's --units); the core computes in English units, and every
// conversion and column is the table library's. A plate may be given in
// calibers or, as the dialogue's single-plate entry takes it, in inches
// (metric: millimetres). Each call that returns numbers resting on
// inputs outside the model's data issues one nbl.ExtrapolationWarning.
// Calls release the GIL while they compute; a Shot never changes and may
// be used from several threads at once.
#pragma once

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include "core/nbl_core.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

// The shot's values as nbl.Shot's keywords give them (None: absent),
// converted to the model's units; each value's type checked (TypeError),
// the words checked (nbl.InputError), the numbers left to the core.
[[nodiscard]] TableRequest ReadShotRequest(
    const pybind11::object& nose, const pybind11::object& diameter,
    const pybind11::object& weight, const pybind11::object& quality,
    const pybind11::object& density, const pybind11::object& shatter,
    const pybind11::object& units);

class Shot {
 public:
  // Raises nbl.InputError for a value the core refuses, TypeError for a
  // value of the wrong type. An argument that is None takes nbl-table's
  // default for the nose.
  Shot(const pybind11::object& nose, const pybind11::object& diameter,
       const pybind11::object& weight, const pybind11::object& quality,
       const pybind11::object& density, const pybind11::object& shatter,
       const pybind11::object& units, const pybind11::object& name);

  // A shot whose values are already read and converted, as a shot list
  // gives them. Requires: a request whose shot PrepareShot accepts.
  Shot(TableRequest request, std::optional<std::string> name);

  [[nodiscard]] pybind11::dict Table(const pybind11::object& thickness,
                                     const pybind11::object& obliquity,
                                     const pybind11::object& velocity) const;
  // Exactly one of thickness (calibers) and thicknessIn (inches, or
  // millimetres in metric: the argument is named for the shot's units).
  [[nodiscard]] pybind11::dict Limits(const pybind11::object& thickness,
                                      const pybind11::object& obliquity,
                                      const pybind11::object& thicknessIn,
                                      const pybind11::object& thicknessMm) const;
  [[nodiscard]] pybind11::dict Report(const pybind11::object& thickness,
                                      const pybind11::object& velocity,
                                      const pybind11::object& obliquity,
                                      const pybind11::object& thicknessIn,
                                      const pybind11::object& thicknessMm) const;
  [[nodiscard]] pybind11::dict PerforatedBy(const pybind11::object& velocity,
                                            const pybind11::object& obliquity) const;

  [[nodiscard]] std::string Repr() const;
  // The shot's label: a list's name cell, or name= given; empty for none.
  [[nodiscard]] const std::optional<std::string>& Name() const { return name_; }

 private:
  // The request with the shot's values, in English units, for the
  // table library.
  TableRequest request_;
  std::optional<std::string> name_;
  std::string repr_;
};
