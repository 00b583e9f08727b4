#include "tables/thickness_tables.h"

#include <utility>

namespace {

// The one plate of a single-plate request as a table of one row: the run
// values of the shot and the plate's limits, with its report when a
// velocity is given.
nbl::Result<nbl::Table> SinglePlateTable(const nbl::ShotAndPlate& shot, double plateCal,
                                         std::optional<double> velocityFps) {
  const nbl::Result<nbl::RunValues> run = nbl::ComputeRunValues(shot);
  if (!run.ok()) return run.error();
  nbl::Table table{.run = run.value(), .rows = {}};
  if (velocityFps) {
    const nbl::Result<nbl::PlateReport> report = nbl::ReportPlate(shot, plateCal, *velocityFps);
    if (!report.ok()) return report.error();
    table.rows.push_back({.limits = report.value().limits, .report = report.value()});
  } else {
    const nbl::Result<nbl::PlateLimits> limits = nbl::EvaluatePlate(shot, plateCal);
    if (!limits.ok()) return limits.error();
    table.rows.push_back({.limits = limits.value(), .report = {}});
  }
  return table;
}

}  // namespace

nbl::ShotAndPlate ShotAt(const TableRequest& request, double obliquityDeg) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(request.nose);
  shot.diameterIn = request.diameterIn.value_or(shot.diameterIn);
  shot.weightLb = request.weightLb.value_or(shot.weightLb);
  shot.plateQuality = request.plateQuality.value_or(shot.plateQuality);
  shot.plateDensityLbPerIn3 = request.plateDensityLbPerIn3.value_or(shot.plateDensityLbPerIn3);
  if (request.shatterNormalCal) shot.shatterNormalCal = request.shatterNormalCal;
  shot.obliquityDeg = obliquityDeg;
  return shot;
}

float KeptValue(nbl::Input input, double given, const TableRequest& request) {
  return nbl::AcceptInput(input, given, request.range).value();
}

nbl::Result<TableSet> ComputeTables(const TableRequest& request) {
  TableSet set{.request = request, .tables = {}};
  for (const double obliquityDeg : request.obliquitiesDeg) {
    const nbl::ShotAndPlate shot = ShotAt(request, obliquityDeg);
    nbl::Result<nbl::Table> table =
        request.plateCal ? SinglePlateTable(shot, *request.plateCal, request.velocityFps)
                         : nbl::ComputeTable(shot, request.range, request.velocityFps);
    if (!table.ok()) return table.error();
    set.tables.push_back(std::move(table).value());
  }
  return set;
}
