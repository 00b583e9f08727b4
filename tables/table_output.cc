#include "tables/table_output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

using nbl::PlateReport;
using nbl::TableRow;

// A report value where the report prints one: the energy densities unless
// the limit is above the ceiling, the rest only when the plate is holed.
// Both are absent from the report exactly where it prints none.
Cell ReportValue(const TableRow& row, std::optional<float> PlateReport::* field) {
  if (!row.report || !((*row.report).*field)) return kNoValue;
  return NumberCell(*((*row.report).*field));
}

constexpr Column kTableColumns[] = {
    {"obliquity_deg", Quantity::kPlain, ColumnId::kObliquity},
    {"thickness_cal", Quantity::kPlain, ColumnId::kThicknessCal},
    {"thickness_in", Quantity::kLength, ColumnId::kThicknessIn},
    {"nbl_actual_fps", Quantity::kVelocity, ColumnId::kNblActual},
    {"nbl_sts_fps", Quantity::kVelocity, ColumnId::kNblSts},
    {"shattered", Quantity::kPlain, ColumnId::kShattered},
    {"sts_shattered", Quantity::kPlain, ColumnId::kStsShattered},
    {"above_ceiling_actual", Quantity::kPlain, ColumnId::kAboveCeilingActual},
    {"above_ceiling_sts", Quantity::kPlain, ColumnId::kAboveCeilingSts},
};

// With a striking velocity: the single-plate report's values.
constexpr Column kReportColumns[] = {
    {"energy_density_ftlb_per_in3", Quantity::kEnergyDensity, ColumnId::kEnergyDensity},
    {"energy_density_cos2_ftlb_per_in3", Quantity::kEnergyDensity, ColumnId::kEnergyDensityCos2},
    {"hole", Quantity::kPlain, ColumnId::kHole},
    {"exit_angle_deg", Quantity::kPlain, ColumnId::kExitAngle},
    {"plug_weight_lb", Quantity::kMass, ColumnId::kPlugWeight},
    {"plug_velocity_fps", Quantity::kVelocity, ColumnId::kPlugVelocity},
    {"projectile_velocity_fps", Quantity::kVelocity, ColumnId::kProjectileVelocity},
};

// The cell of `column` for a row, in `units`.
Cell ShownCell(Units units, const Column& column, const nbl::Table& table, const TableRow& row) {
  return InUnits(CellOf(column.id, table, row), units, column.quantity);
}

// The striking velocity the report used, when one was given.
std::optional<float> KeptVelocity(const TableRequest& request) {
  if (!request.velocityFps) return std::nullopt;
  return KeptValue(nbl::Input::kVelocity, *request.velocityFps, request);
}

// The plates of the request as the core keeps them.
void WriteJsonPlates(OutputText& out, const TableRequest& request) {
  const auto member = [&out](std::string_view key, float value) {
    out << "    " << JsonKey(key) << JsonNumber(value) << ",\n";
  };
  if (request.plateCal) {
    member("plate_cal", KeptValue(nbl::Input::kPlateThickness, *request.plateCal, request));
    return;
  }
  member("thickness_from_cal", KeptValue(nbl::Input::kRangeFrom, request.range.fromCal, request));
  member("thickness_to_cal", KeptValue(nbl::Input::kRangeTo, request.range.toCal, request));
  member("thickness_step_cal", KeptValue(nbl::Input::kRangeStep, request.range.stepCal, request));
}

// Writes `count` spaces at `out`; returns the end.
char* WriteSpaces(std::size_t count, char* out) {
  std::memset(out, ' ', count);
  return out + count;
}

}  // namespace

Cell CellOf(ColumnId id, const nbl::Table& table, const TableRow& row) {
  const nbl::PlateLimits& limits = row.limits;
  switch (id) {
    case ColumnId::kObliquity: return NumberCell(table.run.obliquityDeg);
    case ColumnId::kThicknessCal: return NumberCell(limits.thicknessCal);
    case ColumnId::kThicknessIn: return NumberCell(limits.thicknessIn);
    case ColumnId::kNblActual: return NumberCell(limits.nblActualFps);
    case ColumnId::kNblSts: return NumberCell(limits.nblStsFps);
    case ColumnId::kShattered: return FlagCell(limits.shattered);
    case ColumnId::kStsShattered: return FlagCell(limits.stsShattered);
    case ColumnId::kAboveCeilingActual: return FlagCell(limits.aboveCeilingActual);
    case ColumnId::kAboveCeilingSts: return FlagCell(limits.aboveCeilingSts);
    case ColumnId::kEnergyDensity: return ReportValue(row, &PlateReport::energyDensityFtlbPerIn3);
    case ColumnId::kEnergyDensityCos2:
      return ReportValue(row, &PlateReport::energyDensityCos2FtlbPerIn3);
    case ColumnId::kHole: return row.report ? FlagCell(row.report->hole) : kNoValue;
    case ColumnId::kExitAngle: return ReportValue(row, &PlateReport::exitAngleDeg);
    case ColumnId::kPlugWeight: return ReportValue(row, &PlateReport::plugWeightLb);
    case ColumnId::kPlugVelocity: return ReportValue(row, &PlateReport::plugVelocityFps);
    case ColumnId::kProjectileVelocity:
      return ReportValue(row, &PlateReport::projectileVelocityFps);
  }
  return kNoValue;
}

std::vector<Column> TableColumns(const TableRequest& request) {
  std::vector<Column> columns(std::begin(kTableColumns), std::end(kTableColumns));
  if (request.velocityFps) {
    columns.insert(columns.end(), std::begin(kReportColumns), std::end(kReportColumns));
  }
  return columns;
}

std::vector<Column> TableColumns(const TableSet& set) { return TableColumns(set.request); }

TableWriter::TableWriter(OutputFormat format, const TableRequest& request, bool shots,
                         bool named)
    : format_(format),
      units_(request.units),
      shots_(shots),
      named_(named),
      columns_(TableColumns(request)) {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    textNames_.push_back(UnitName(units_, columns_[column].name));
    jsonKeys_.push_back((column > 0 ? ", " : "") + JsonKey(textNames_.back()));
  }
}

void TableWriter::Start(OutputText& out) const {
  if (format_ == OutputFormat::kJson && shots_) out << "[\n";
  if (format_ != OutputFormat::kCsv) return;
  if (shots_) out << ShotCsvHeader(units_, named_);
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (column > 0) out << ',';
    out << CsvField(textNames_[column]);
  }
  out << kCsvLineEnd;
}

void TableWriter::RunStart(const PreparedTables& run, const ShotLabel* shot,
                           OutputText& out) const {
  RunStart(run.Request(), run.Runs(), shot, out);
}

void TableWriter::RunStart(const TableRequest& request, const std::vector<nbl::RunValues>& runs,
                           const ShotLabel* shot, OutputText& out) const {
  switch (format_) {
    case OutputFormat::kText:
      if (shot != nullptr) WriteShotHeading(out, *shot);
      WriteInputsLine(out, request, runs.front(), KeptVelocity(request));
      return;
    case OutputFormat::kCsv: return;
    case OutputFormat::kJson:
      if (shot != nullptr && !shot->first) out << ",\n";
      out << "{\n  " << JsonKey("program") << "\"nbl-table\",\n";
      WriteJsonInputsStart(out, request, runs, shot);
      WriteJsonPlates(out, request);
      WriteJsonVelocity(out, units_, "velocity_fps", KeptVelocity(request));
      out << "  },\n";
      WriteJsonDerived(out, units_, runs);
      out << "  " << JsonKey("rows") << "[";
      return;
  }
}

void TableWriter::Table(const PreparedTables& run, const ShotLabel* shot, std::size_t index,
                        const nbl::Table& table, OutputText& out, bool continued) const {
  switch (format_) {
    case OutputFormat::kText: TextTable(table, out); return;
    case OutputFormat::kCsv: {
      const std::string prefix =
          shot != nullptr
              ? ShotCsvCells(units_, *shot, run.Request().nose, run.Runs().front())
              : std::string();
      CsvRows(prefix, table, out);
      return;
    }
    case OutputFormat::kJson: JsonRows(index == 0 && !continued, table, out); return;
  }
}

void TableWriter::RunEnd(OutputText& out) const {
  if (format_ == OutputFormat::kJson) out << "\n  ]\n}";
}

void TableWriter::End(OutputText& out) const {
  if (format_ == OutputFormat::kJson) out << (shots_ ? "\n]\n" : "\n");
}

// The obliquity stands above the table; every other column is shown, each
// as wide as its widest cell or name, the cells aligned to the right. A
// first pass over the rows measures the widths, a second writes them.
void TableWriter::TextTable(const nbl::Table& table, OutputText& out) const {
  WriteObliquityHeading(out, units_, table.run);
  std::vector<std::size_t> widths(columns_.size(), 0);
  std::array<char, kCellRoom> cell;
  for (std::size_t column = 1; column < columns_.size(); ++column) {
    widths[column] = textNames_[column].size();
  }
  for (const TableRow& row : table.rows) {
    for (std::size_t column = 1; column < columns_.size(); ++column) {
      const char* end = WriteTextCell(ShownCell(units_, columns_[column], table, row), cell.data());
      widths[column] = std::max(widths[column], static_cast<std::size_t>(end - cell.data()));
    }
  }
  std::size_t lineRoom = 1;
  for (const std::size_t width : widths) lineRoom += width + 2;
  char* at = out.Room(lineRoom);
  for (std::size_t column = 1; column < columns_.size(); ++column) {
    if (column > 1) at = WriteSpaces(2, at);
    const std::string& name = textNames_[column];
    at = WriteSpaces(widths[column] - name.size(), at);
    at = std::copy(name.begin(), name.end(), at);
  }
  *at++ = '\n';
  out.Commit(at);
  for (const TableRow& row : table.rows) {
    at = out.Room(lineRoom);
    for (std::size_t column = 1; column < columns_.size(); ++column) {
      if (column > 1) at = WriteSpaces(2, at);
      const char* end = WriteTextCell(ShownCell(units_, columns_[column], table, row), cell.data());
      const auto length = static_cast<std::size_t>(end - cell.data());
      at = WriteSpaces(widths[column] - length, at);
      at = std::copy(static_cast<const char*>(cell.data()), end, at);
    }
    *at++ = '\n';
    out.Commit(at);
  }
}

// Numbers and flags never need quotes, so the cells go in as they are.
void TableWriter::CsvRows(std::string_view prefix, const nbl::Table& table,
                          OutputText& out) const {
  const std::size_t lineRoom =
      prefix.size() + columns_.size() * (kCellRoom + 1) + kCsvLineEnd.size();
  for (const TableRow& row : table.rows) {
    char* at = out.Room(lineRoom);
    at = std::copy(prefix.begin(), prefix.end(), at);
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      if (column > 0) *at++ = ',';
      at = WriteCsvCell(ShownCell(units_, columns_[column], table, row), at);
    }
    for (const char c : kCsvLineEnd) *at++ = c;
    out.Commit(at);
  }
}

// Each row an object on a line of its own, the keys in the columns' order.
// `first`: the run's first rows, without a comma before them.
void TableWriter::JsonRows(bool first, const nbl::Table& table, OutputText& out) const {
  std::size_t lineRoom = 8;
  for (const std::string& key : jsonKeys_) lineRoom += key.size() + kCellRoom;
  for (const TableRow& row : table.rows) {
    char* at = out.Room(lineRoom);
    const std::string_view start = first ? "\n    {" : ",\n    {";
    first = false;
    at = std::copy(start.begin(), start.end(), at);
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      at = std::copy(jsonKeys_[column].begin(), jsonKeys_[column].end(), at);
      at = WriteJsonCell(ShownCell(units_, columns_[column], table, row), at);
    }
    *at++ = '}';
    out.Commit(at);
  }
}

void WriteTableSet(OutputText& out, const TableSet& set, OutputFormat format) {
  const TableWriter writer(format, set.request);
  std::vector<nbl::RunValues> runs;
  for (const nbl::Table& table : set.tables) runs.push_back(table.run);
  writer.Start(out);
  writer.RunStart(set.request, runs, nullptr, out);
  for (std::size_t index = 0; index < set.tables.size(); ++index) {
    writer.Table(PreparedTables(), nullptr, index, set.tables[index], out);
  }
  writer.RunEnd(out);
  writer.End(out);
}
