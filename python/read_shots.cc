/*
 * Turns the bytes of a shot list into Python Shot objects, all or none. ReadShots parses the rows,
 * lays each over the defaults and has the core accept the result before it builds any Shot; faults
 * are gathered and raised together. CheckListDefaults tests the defaults by themselves and stops
 * at the first bad one.
 */
#include "python/read_shots.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "python/input_errors.h"
#include "python/shot.h"
#include "tables/shot_list.h"

namespace py = pybind11;

namespace {

[[noreturn]] void RaiseShotListError(const std::vector<std::string>& faults,
                                     const py::object& source) {
  const std::string where =
      source.is_none() ? "shot list" : "shot list '" + std::string(py::str(source)) + "'";
  std::string message;
  py::list lines;
  for (const std::string& fault : faults) {
    // The message repeats the heading on each line, while the faults attribute keeps the bare
    // text.
    message += (message.empty() ? "" : "\n") + where + ": " + fault;
    lines.append(py::str(fault));
  }
  const py::object type = py::module_::import("nbl").attr("ShotListError");
  const py::object error = type(message, py::arg("faults") = lines, py::arg("source") = source);
  // Must precede the throw: error_already_set takes over the pending Python error.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace

void CheckListDefaults(const TableRequest& defaults) {
  const std::pair<nbl::Input, const std::optional<double>*> values[] = {
      {nbl::Input::kDiameter, &defaults.diameterIn},
      {nbl::Input::kWeight, &defaults.weightLb},
      {nbl::Input::kPlateQuality, &defaults.plateQuality},
      {nbl::Input::kPlateDensity, &defaults.plateDensityLbPerIn3},
      {nbl::Input::kShatterNormal, &defaults.shatterNormalCal}};
  for (const auto& [input, value] : values) {
    if (!*value) continue;
    const nbl::Result<float> kept = nbl::AcceptInput(input, **value);
    if (!kept.ok()) RaiseInputError(kept.error(), defaults.units);
  }
}

py::list ReadShots(const py::bytes& data, const py::object& source,
                   const TableRequest& defaults) {
  // Copied while the GIL is held, so that parsing needs no Python object.
  std::istringstream in(static_cast<std::string>(data));
  std::optional<ShotListRead> read;
  {
    const py::gil_scoped_release released;
    read.emplace(ReadShotList(in, defaults.units));
  }
  std::vector<std::string> faults = std::move(read->faults);
  std::vector<TableRequest> requests;
  if (faults.empty()) {
    // Each shot whole, as nbl-table checks it before it writes.
    for (const ListedShot& listed : read->list.shots) {
      TableRequest request = WithShot(defaults, listed.values);
      // Needed before the Shot is made: its constructor from a request calls value() on the run
      // values without a check.
      const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(ShotAt(request, 0));
      if (prepared.ok()) {
        requests.push_back(std::move(request));
      } else if (faults.size() < kMostBadRowsListed) {
        faults.push_back("row " + std::to_string(listed.row) + ": " +
                         ErrorInUnits(prepared.error(), request.units) +
                         MetricHintInPython(prepared.error(), request.units));
      }
    }
  }
  // Beyond this point no row was dropped, so requests and shots share their indexes.
  if (!faults.empty()) RaiseShotListError(faults, source);
  py::list shots;
  for (std::size_t index = 0; index < requests.size(); ++index) {
    std::optional<std::string> name;
    if (read->list.named) name = read->list.shots[index].name;
    shots.append(py::cast(Shot(std::move(requests[index]), std::move(name))));
  }
  return shots;
}
