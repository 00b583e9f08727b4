#include "web/page_calculation.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "apps/nbl_table/nbl_table.h"
#include "apps/nbl_table/plain_number.h"

namespace {

// The columns of nbl-table's rows, in its order; the second group only
// with a striking velocity.
constexpr std::string_view kTableColumns[] = {
    "obliquity_deg", "thickness_cal", "thickness_in", "nbl_actual_fps", "nbl_sts_fps",
    "shattered", "sts_shattered", "above_ceiling_actual", "above_ceiling_sts",
};
constexpr std::string_view kReportColumns[] = {
    "energy_density_ftlb_per_in3", "energy_density_cos2_ftlb_per_in3", "hole",
    "exit_angle_deg", "plug_weight_lb", "plug_velocity_fps", "projectile_velocity_fps",
};

std::string FlagText(bool flag) { return flag ? "true" : "false"; }

void AddReportCells(const std::optional<nbl::PlateReport>& report,
                    std::vector<std::string>& cells) {
  if (!report) {
    cells.insert(cells.end(), std::size(kReportColumns), "");
    return;
  }
  cells.push_back(CellText(report->energyDensityFtlbPerIn3));
  cells.push_back(CellText(report->energyDensityCos2FtlbPerIn3));
  cells.push_back(FlagText(report->hole));
  cells.push_back(CellText(report->exitAngleDeg));
  cells.push_back(CellText(report->plugWeightLb));
  cells.push_back(CellText(report->plugVelocityFps));
  cells.push_back(CellText(report->projectileVelocityFps));
}

nbl::ShotAndPlate AtObliquity(nbl::ShotAndPlate shot, double obliquityDeg) {
  shot.obliquityDeg = obliquityDeg;
  return shot;
}

}  // namespace

std::string CellText(std::optional<float> value) {
  if (!value || !std::isfinite(*value)) return "";
  return PlainNumber(*value);
}

void PageCalculation::Update(const PageFields& fields) {
  *this = {};
  fields_ = fields;
  CheckedFields checked = CheckFields(fields);
  messages_ = std::move(checked.messages);
  if (!messages_.empty()) return;
  request_ = checked.request;
  for (const double obliquityDeg : request_.obliquitiesDeg) {
    const nbl::ShotAndPlate shot = AtObliquity(request_.shot, obliquityDeg);
    nbl::Result<nbl::Table> table = nbl::ComputeTable(shot, request_.range, request_.velocityFps);
    // The fields were checked by the same rules; a refusal here would be a
    // fault of the page, shown as a message rather than as numbers.
    if (!table.ok()) {
      *this = {};
      messages_.push_back({PageField::kNose, table.error().message});
      return;
    }
    tables_.push_back(table.value());
    if (!request_.velocityFps) continue;
    const nbl::Result<nbl::PerforationAnswer> answer =
        nbl::FindPerforatedPlates(shot, *request_.velocityFps);
    if (answer.ok()) {
      inverse_.push_back({answer.value(), table.value().run.obliquityDeg});
    }
    if (!request_.plateCal) continue;
    const nbl::Result<nbl::PlateReport> report =
        nbl::ReportPlate(shot, *request_.plateCal, *request_.velocityFps);
    if (report.ok()) reports_.push_back({report.value().limits, report.value()});
  }
}

std::size_t PageCalculation::RowCount() const {
  std::size_t count = 0;
  for (const nbl::Table& table : tables_) count += table.rows.size();
  return count;
}

std::vector<std::string> PageCalculation::Header() const {
  std::vector<std::string> header(std::begin(kTableColumns), std::end(kTableColumns));
  if (request_.velocityFps) header.insert(header.end(), std::begin(kReportColumns),
                                          std::end(kReportColumns));
  return header;
}

std::vector<std::string> PageCalculation::Cells(const nbl::Table& table,
                                                const nbl::TableRow& row) const {
  const nbl::PlateLimits& limits = row.limits;
  std::vector<std::string> cells = {
      CellText(table.run.obliquityDeg), CellText(limits.thicknessCal),
      CellText(limits.thicknessIn),     CellText(limits.nblActualFps),
      CellText(limits.nblStsFps),       FlagText(limits.shattered),
      FlagText(limits.stsShattered),    FlagText(limits.aboveCeilingActual),
      FlagText(limits.aboveCeilingSts),
  };
  if (request_.velocityFps) AddReportCells(row.report, cells);
  return cells;
}

std::vector<std::string> PageCalculation::RowCells(std::size_t index) const {
  for (const nbl::Table& table : tables_) {
    if (index < table.rows.size()) return Cells(table, table.rows[index]);
    index -= table.rows.size();
  }
  return {};
}

std::vector<std::string> PageCalculation::ReportCells(std::size_t index) const {
  if (index >= reports_.size()) return {};
  return Cells(tables_[index], reports_[index]);
}

std::vector<std::string> PageCalculation::CommandArguments(std::string_view format) const {
  if (!Computed()) return {};
  return NblTableArguments(fields_, format);
}

std::string PageCalculation::Download(std::string_view format) const {
  if (!Computed()) return {};
  const std::vector<std::string> arguments = CommandArguments(format);
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  if (RunNblTable(views, out, err) != 0) return {};
  return out.str();
}
