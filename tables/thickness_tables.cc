#include "tables/thickness_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tables/ordered_output.h"

namespace {

// The limits of one plate given alone, with its report when a velocity
// is given: in calibers, or in inches as the single-plate entry takes it.
nbl::Result<nbl::TableRow> PlateRow(const nbl::PreparedShot& shot, double thickness, bool inches,
                                    std::optional<double> velocityFps) {
  if (velocityFps) {
    const nbl::Result<nbl::PlateReport> report =
        inches ? shot.ReportInches(thickness, *velocityFps) : shot.Report(thickness, *velocityFps);
    if (!report.ok()) return report.error();
    return nbl::TableRow{.limits = report.value().limits, .report = report.value()};
  }
  const nbl::Result<nbl::PlateLimits> limits =
      inches ? shot.EvaluateInches(thickness) : shot.Evaluate(thickness);
  if (!limits.ok()) return limits.error();
  return nbl::TableRow{.limits = limits.value(), .report = {}};
}

// The plates given one by one as a table, a row each in the order given:
// the run values of the shot prepared when the request was.
nbl::Result<nbl::Table> PlatesTable(const nbl::PreparedShot& shot, const TableRequest& request) {
  const bool inches = !request.platesIn.empty();
  const std::vector<double>& plates = inches ? request.platesIn : request.platesCal;
  nbl::Table table{.run = shot.Run(), .rows = {}};
  table.rows.reserve(plates.size());
  for (const double thickness : plates) {
    nbl::Result<nbl::TableRow> row = PlateRow(shot, thickness, inches, request.velocityFps);
    if (!row.ok()) return row.error();
    table.rows.push_back(std::move(row).value());
  }
  return table;
}

// About how many plates a range holds, for sharing out the work: the
// whole grid of 0.001 to 6 calibers at most.
std::size_t PlateCountAbout(const nbl::ThicknessRange& range) {
  constexpr double kGridPlates = 6000;
  const double steps = std::ceil((range.toCal - range.fromCal) / range.stepCal);
  return static_cast<std::size_t>(std::clamp(steps, 0.0, kGridPlates)) + 1;
}

// The checks of a request after its shot's, in Prepare's order: the
// velocity, the plates (those in inches against the diameter of `shot`,
// the same at every obliquity), or else the range. Requires: `shot`
// when the request has plates in inches.
std::optional<nbl::InputError> CheckPlates(const TableRequest& request,
                                           const nbl::PreparedShot* shot) {
  // A value accepted forms no result; a refused one gives its error.
  if (request.velocityFps && !nbl::Accepts(nbl::Input::kVelocity, *request.velocityFps)) {
    return nbl::AcceptInput(nbl::Input::kVelocity, *request.velocityFps).error();
  }
  for (const double plateCal : request.platesCal) {
    if (!nbl::Accepts(nbl::Input::kPlateThickness, plateCal)) {
      return nbl::AcceptInput(nbl::Input::kPlateThickness, plateCal).error();
    }
  }
  for (const double plateIn : request.platesIn) {
    const nbl::Result<nbl::PlateLimits> plate = shot->EvaluateInches(plateIn);
    if (!plate.ok()) return plate.error();
  }
  if (GivesPlates(request)) return std::nullopt;
  // The core checks the whole range with any one of its values.
  const nbl::Result<float> from =
      nbl::AcceptInput(nbl::Input::kRangeFrom, request.range.fromCal, request.range);
  if (!from.ok()) return from.error();
  return std::nullopt;
}

// The shot of WithShot(request, values) at an obliquity.
nbl::ShotAndPlate ShotAt(const TableRequest& request, const ShotValues& values,
                         double obliquityDeg) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(values.nose.value_or(request.nose));
  shot.diameterIn = values.diameterIn.value_or(request.diameterIn.value_or(shot.diameterIn));
  shot.weightLb = values.weightLb.value_or(request.weightLb.value_or(shot.weightLb));
  shot.plateQuality =
      values.plateQuality.value_or(request.plateQuality.value_or(shot.plateQuality));
  shot.plateDensityLbPerIn3 = values.plateDensityLbPerIn3.value_or(
      request.plateDensityLbPerIn3.value_or(shot.plateDensityLbPerIn3));
  if (values.shatterNormalCal) {
    shot.shatterNormalCal = values.shatterNormalCal;
  } else if (request.shatterNormalCal) {
    shot.shatterNormalCal = request.shatterNormalCal;
  }
  shot.obliquityDeg = obliquityDeg;
  return shot;
}

}  // namespace

nbl::ShotAndPlate ShotAt(const TableRequest& request, double obliquityDeg) {
  return ShotAt(request, ShotValues{}, obliquityDeg);
}

TableRequest WithShot(const TableRequest& request, const ShotValues& shot) {
  TableRequest withShot = request;
  PutShot(withShot, shot);
  return withShot;
}

void PutShot(TableRequest& request, const ShotValues& shot) {
  if (shot.nose) request.nose = *shot.nose;
  if (shot.diameterIn) request.diameterIn = shot.diameterIn;
  if (shot.weightLb) request.weightLb = shot.weightLb;
  if (shot.plateQuality) request.plateQuality = shot.plateQuality;
  if (shot.plateDensityLbPerIn3) request.plateDensityLbPerIn3 = shot.plateDensityLbPerIn3;
  if (shot.shatterNormalCal) request.shatterNormalCal = shot.shatterNormalCal;
}

float KeptValue(nbl::Input input, double given, const TableRequest& request) {
  return nbl::AcceptInput(input, given, request.range).value();
}

nbl::Result<TableSet> ComputeTables(const TableRequest& request) {
  const nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(request);
  if (!prepared.ok()) return prepared.error();
  TableSet set{.request = request, .tables = {}};
  for (std::size_t index = 0; index < prepared.value().TableCount(); ++index) {
    nbl::Result<nbl::Table> table = prepared.value().ComputeTable(index);
    if (!table.ok()) return table.error();
    set.tables.push_back(std::move(table).value());
  }
  return set;
}

nbl::Result<PreparedTables> PreparedTables::Prepare(const TableRequest& request,
                                                    std::size_t rowsPerPart,
                                                    const PreparedTables* sameRange) {
  PreparedTables prepared;
  if (std::optional<nbl::InputError> error =
          prepared.PrepareAgain(request, rowsPerPart, sameRange)) {
    return *std::move(error);
  }
  return prepared;
}

std::optional<nbl::InputError> PreparedTables::PrepareAgain(const TableRequest& request,
                                                            std::size_t rowsPerPart,
                                                            const PreparedTables* sameRange) {
  request_ = request;
  shots_.clear();
  runs_.clear();
  rowsPerTable_ = 1;
  parts_.clear();
  rowsPerPart_ = 0;
  partsPerTable_ = 1;
  for (const double obliquityDeg : request.obliquitiesDeg) {
    nbl::Result<nbl::PreparedShot> shot = nbl::PrepareShot(ShotAt(request, obliquityDeg));
    if (!shot.ok()) return shot.error();
    runs_.push_back(shot.value().Run());
    shots_.push_back(std::move(shot).value());
  }
  if (std::optional<nbl::InputError> error = CheckPlates(request, &shots_.front())) return error;
  if (GivesPlates(request)) {
    rowsPerTable_ = request.platesCal.size() + request.platesIn.size();
    return std::nullopt;
  }
  rowsPerTable_ = PlateCountAbout(request.range);
  // Without threads a table is made whole: its parts would be made one
  // after another anyway.
  if constexpr (!kPiecesOnThreads) return std::nullopt;
  if (rowsPerPart == 0 || request.velocityFps || rowsPerTable_ <= rowsPerPart) {
    return std::nullopt;
  }
  // The plates are the same at every obliquity and for every shot: one
  // pass over them, then only the STS marker for each other table.
  const nbl::TableParts* plates =
      sameRange != nullptr && !sameRange->parts_.empty() ? &sameRange->parts_.front() : nullptr;
  for (const double obliquityDeg : request.obliquitiesDeg) {
    const nbl::ShotAndPlate shot = ShotAt(request, obliquityDeg);
    nbl::Result<nbl::TableParts> parts =
        plates != nullptr ? nbl::FindTableParts(shot, request.range, *plates)
                          : nbl::FindTableParts(shot, request.range, rowsPerPart);
    if (!parts.ok()) return parts.error();
    parts_.push_back(std::move(parts).value());
    plates = &parts_.front();
  }
  rowsPerPart_ = rowsPerPart;
  partsPerTable_ = parts_.front().starts.size();
  return std::nullopt;
}

std::optional<nbl::InputError> PreparedTables::Check(const TableRequest& request,
                                                    const ShotValues& shot) {
  // The shot is checked alone at each obliquity, without a PreparedShot
  // made for it; only plates in inches, checked against the shot, need
  // one, as Prepare makes it.
  for (const double obliquityDeg : request.obliquitiesDeg) {
    if (std::optional<nbl::InputError> error = nbl::CheckShot(ShotAt(request, shot, obliquityDeg))) {
      return error;
    }
  }
  if (request.obliquitiesDeg.empty()) return std::nullopt;
  if (request.platesIn.empty()) return CheckPlates(request, nullptr);
  const nbl::Result<nbl::PreparedShot> first =
      nbl::PrepareShot(ShotAt(request, shot, request.obliquitiesDeg.front()));
  return CheckPlates(request, &first.value());
}

nbl::Result<nbl::Table> PreparedTables::ComputeTable(std::size_t index) const {
  if (GivesPlates(request_)) return PlatesTable(shots_[index], request_);
  return nbl::ComputeTable(ShotAt(request_, request_.obliquitiesDeg[index]), request_.range,
                           request_.velocityFps);
}

nbl::Result<nbl::Table> PreparedTables::ComputeTablePart(std::size_t index,
                                                         std::size_t part) const {
  if (parts_.empty()) return ComputeTable(index);
  return nbl::ComputeTablePart(ShotAt(request_, request_.obliquitiesDeg[index]), request_.range,
                               request_.velocityFps, parts_[index].starts[part], rowsPerPart_);
}
