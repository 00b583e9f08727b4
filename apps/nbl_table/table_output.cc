#include "apps/nbl_table/table_output.h"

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

// Each column's value for one row of one obliquity's table.
Cell ObliquityCell(const Table& table, const TableRow&) {
  return NumberCell(table.run.obliquityDeg);
}
Cell ThicknessCalCell(const Table&, const TableRow& row) {
  return NumberCell(row.limits.thicknessCal);
}
Cell ThicknessInCell(const Table&, const TableRow& row) {
  return NumberCell(row.limits.thicknessIn);
}
Cell NblActualCell(const Table&, const TableRow& row) {
  return NumberCell(row.limits.nblActualFps);
}
Cell NblStsCell(const Table&, const TableRow& row) { return NumberCell(row.limits.nblStsFps); }
Cell ShatteredCell(const Table&, const TableRow& row) { return FlagCell(row.limits.shattered); }
Cell StsShatteredCell(const Table&, const TableRow& row) {
  return FlagCell(row.limits.stsShattered);
}
Cell AboveCeilingActualCell(const Table&, const TableRow& row) {
  return FlagCell(row.limits.aboveCeilingActual);
}
Cell AboveCeilingStsCell(const Table&, const TableRow& row) {
  return FlagCell(row.limits.aboveCeilingSts);
}
Cell EnergyDensityCell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::energyDensityFtlbPerIn3);
}
Cell EnergyDensityCos2Cell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::energyDensityCos2FtlbPerIn3);
}
Cell HoleCell(const Table&, const TableRow& row) {
  return row.report ? FlagCell(row.report->hole) : kNoValue;
}
Cell ExitAngleCell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::exitAngleDeg);
}
Cell PlugWeightCell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::plugWeightLb);
}
Cell PlugVelocityCell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::plugVelocityFps);
}
Cell ProjectileVelocityCell(const Table&, const TableRow& row) {
  return ReportValue(row, &PlateReport::projectileVelocityFps);
}

constexpr Column kTableColumns[] = {
    {"obliquity_deg", Quantity::kPlain, ObliquityCell},
    {"thickness_cal", Quantity::kPlain, ThicknessCalCell},
    {"thickness_in", Quantity::kLength, ThicknessInCell},
    {"nbl_actual_fps", Quantity::kVelocity, NblActualCell},
    {"nbl_sts_fps", Quantity::kVelocity, NblStsCell},
    {"shattered", Quantity::kPlain, ShatteredCell},
    {"sts_shattered", Quantity::kPlain, StsShatteredCell},
    {"above_ceiling_actual", Quantity::kPlain, AboveCeilingActualCell},
    {"above_ceiling_sts", Quantity::kPlain, AboveCeilingStsCell},
};

// With a striking velocity: the single-plate report's values.
constexpr Column kReportColumns[] = {
    {"energy_density_ftlb_per_in3", Quantity::kEnergyDensity, EnergyDensityCell},
    {"energy_density_cos2_ftlb_per_in3", Quantity::kEnergyDensity, EnergyDensityCos2Cell},
    {"hole", Quantity::kPlain, HoleCell},
    {"exit_angle_deg", Quantity::kPlain, ExitAngleCell},
    {"plug_weight_lb", Quantity::kMass, PlugWeightCell},
    {"plug_velocity_fps", Quantity::kVelocity, PlugVelocityCell},
    {"projectile_velocity_fps", Quantity::kVelocity, ProjectileVelocityCell},
};

// The cell of `column` for a row, in the set's units.
Cell ShownCell(const TableSet& set, const Column& column, const Table& table,
               const TableRow& row) {
  return InUnits(column.value(table, row), set.request.units, column.quantity);
}

std::vector<nbl::RunValues> RunsOf(const TableSet& set) {
  std::vector<nbl::RunValues> runs;
  for (const Table& table : set.tables) runs.push_back(table.run);
  return runs;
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
  for (std::size_t column = 0; column < columns.size(); ++column) {
    out << (column > 0 ? "," : "") << CsvField(UnitName(set.request.units, columns[column].name));
  }
  out << kCsvLineEnd;
  for (const Table& table : set.tables) {
    for (const TableRow& row : table.rows) {
      for (std::size_t column = 0; column < columns.size(); ++column) {
        out << (column > 0 ? "," : "")
            << CsvField(CsvCell(ShownCell(set, columns[column], table, row)));
      }
      out << kCsvLineEnd;
    }
  }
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
  bool first = true;
  for (const Table& table : set.tables) {
    for (const TableRow& row : table.rows) {
      out << (first ? "\n    {" : ",\n    {");
      first = false;
      for (std::size_t column = 0; column < columns.size(); ++column) {
        out << (column > 0 ? ", " : "")
            << JsonKey(UnitName(set.request.units, columns[column].name))
            << JsonCell(ShownCell(set, columns[column], table, row));
      }
      out << "}";
    }
  }
  out << "\n  ]\n}\n";
}
