#include "tables/table_output.h"

#include <algorithm>
#include <string>

namespace {

using nbl::PlateReport;
using nbl::Table;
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

// The cell of `column` for a row, in the set's units.
Cell ShownCell(const TableSet& set, const Column& column, const Table& table,
               const TableRow& row) {
  return InUnits(CellOf(column.id, table, row), set.request.units, column.quantity);
}

std::vector<nbl::RunValues> RunsOf(const TableSet& set) {
  std::vector<nbl::RunValues> runs;
  for (const Table& table : set.tables) runs.push_back(table.run);
  return runs;
}

// A cell's usual length in CSV, to size the output once.
constexpr std::size_t kBytesPerCell = 6;

std::size_t RowCount(const TableSet& set) {
  std::size_t rows = 0;
  for (const Table& table : set.tables) rows += table.rows.size();
  return rows;
}

// The striking velocity the report used, when one was given.
std::optional<float> KeptVelocity(const TableSet& set) {
  if (!set.request.velocityFps) return std::nullopt;
  return KeptValue(nbl::Input::kVelocity, *set.request.velocityFps, set.request);
}

void WriteTextTable(std::ostream& out, const TableSet& set, const Table& table,
                    const std::vector<Column>& columns) {
  WriteObliquityHeading(out, set.request.units, table.run);
  // The obliquity stands above the table; every other column is shown.
  std::vector<std::vector<std::string>> lines(1);
  for (std::size_t column = 1; column < columns.size(); ++column) {
    lines[0].push_back(UnitName(set.request.units, columns[column].name));
  }
  for (const TableRow& row : table.rows) {
    std::vector<std::string>& cells = lines.emplace_back();
    for (std::size_t column = 1; column < columns.size(); ++column) {
      cells.push_back(TextCell(ShownCell(set, columns[column], table, row)));
    }
  }
  std::vector<std::size_t> widths(lines[0].size(), 0);
  for (const std::vector<std::string>& cells : lines) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      widths[column] = std::max(widths[column], cells[column].size());
    }
  }
  for (const std::vector<std::string>& cells : lines) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (column > 0) out << "  ";
      out << std::string(widths[column] - cells[column].size(), ' ') << cells[column];
    }
    out << '\n';
  }
}

// The plates of the request as the core keeps them.
void WriteJsonPlates(std::ostream& out, const TableRequest& request) {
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

}  // namespace

Cell CellOf(ColumnId id, const Table& table, const TableRow& row) {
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

std::vector<Column> TableColumns(const TableSet& set) {
  std::vector<Column> columns(std::begin(kTableColumns), std::end(kTableColumns));
  if (set.request.velocityFps) {
    columns.insert(columns.end(), std::begin(kReportColumns), std::end(kReportColumns));
  }
  return columns;
}

void WriteTextTables(std::ostream& out, const TableSet& set) {
  WriteInputsLine(out, set.request, set.tables.front().run, KeptVelocity(set));
  const std::vector<Column> columns = TableColumns(set);
  for (const Table& table : set.tables) WriteTextTable(out, set, table, columns);
}

void WriteCsv(std::ostream& out, const TableSet& set) {
  const std::vector<Column> columns = TableColumns(set);
  std::string text;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (column > 0) text += ',';
    text += CsvField(UnitName(set.request.units, columns[column].name));
  }
  text += kCsvLineEnd;
  // Numbers and flags never need quotes, so the rows' cells go in as they
  // are; the whole table is written at once.
  text.reserve(text.size() + RowCount(set) * columns.size() * kBytesPerCell);
  std::vector<char> line(columns.size() * (kCellRoom + 1) + kCsvLineEnd.size());
  for (const Table& table : set.tables) {
    for (const TableRow& row : table.rows) {
      char* end = line.data();
      for (std::size_t column = 0; column < columns.size(); ++column) {
        if (column > 0) *end++ = ',';
        end = WriteCsvCell(ShownCell(set, columns[column], table, row), end);
      }
      for (const char c : kCsvLineEnd) *end++ = c;
      text.append(line.data(), end);
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteJson(std::ostream& out, const TableSet& set) {
  const std::vector<Column> columns = TableColumns(set);
  const std::vector<nbl::RunValues> runs = RunsOf(set);
  out << "{\n  " << JsonKey("program") << "\"nbl-table\",\n";
  WriteJsonInputsStart(out, set.request, runs);
  WriteJsonPlates(out, set.request);
  WriteJsonVelocity(out, set.request.units, "velocity_fps", KeptVelocity(set));
  out << "  },\n";
  WriteJsonDerived(out, set.request.units, runs);
  out << "  " << JsonKey("rows") << "[";
  // Each column's key once, with the separator before it; the rows are
  // written at once.
  std::vector<std::string> keys;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    keys.push_back((column > 0 ? ", " : "") +
                   JsonKey(UnitName(set.request.units, columns[column].name)));
  }
  std::string text;
  text.reserve(RowCount(set) * columns.size() * (kBytesPerCell + 24));
  bool first = true;
  for (const Table& table : set.tables) {
    for (const TableRow& row : table.rows) {
      text += first ? "\n    {" : ",\n    {";
      first = false;
      for (std::size_t column = 0; column < columns.size(); ++column) {
        text += keys[column];
        char cell[kCellRoom];
        text.append(cell, WriteJsonCell(ShownCell(set, columns[column], table, row), cell));
      }
      text += '}';
    }
  }
  text += "\n  ]\n}\n";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
