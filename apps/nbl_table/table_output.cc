#include "apps/nbl_table/table_output.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/nbl_table/plain_number.h"
#include "frame/report.h"

namespace {

Cell Number(float value) {
  return {.kind = Cell::Kind::kNumber, .number = value, .flag = false};
}
Cell Flag(bool value) { return {.kind = Cell::Kind::kFlag, .number = 0, .flag = value}; }
constexpr Cell kNoValue{};

// A report value where the report prints one: the energy densities unless
// the limit is above the ceiling, the rest only when the plate is holed.
Cell EnergyValue(const TableRow& row, float SinglePlateFigures::* field) {
  if (!row.report || row.report->aboveCeiling) return kNoValue;
  return Number((*row.report).*field);
}

Cell HoleValue(const TableRow& row, float SinglePlateFigures::* field) {
  if (!row.report || !row.report->hole) return kNoValue;
  return Number((*row.report).*field);
}

// Each column's value for one row of one obliquity's table.
Cell ObliquityCell(const ObliquityTable& table, const TableRow&) {
  return Number(table.impact.obliquityDeg);
}
Cell ThicknessCalCell(const ObliquityTable&, const TableRow& row) {
  return Number(row.thicknessCal);
}
Cell ThicknessInCell(const ObliquityTable&, const TableRow& row) {
  return Number(row.thicknessIn);
}
Cell NblActualCell(const ObliquityTable&, const TableRow& row) {
  return Number(row.limits.nblActual);
}
Cell NblStsCell(const ObliquityTable&, const TableRow& row) {
  return Number(row.limits.nblStsDefault);
}
Cell ShatteredCell(const ObliquityTable&, const TableRow& row) {
  return Flag(row.limits.shattered == 1);
}
Cell StsShatteredCell(const ObliquityTable&, const TableRow& row) {
  return Flag(row.limits.stsDefaultShattered == 1);
}
// Strictly above: an NBL of exactly 3500 is shown as a number by the
// dialogue too.
Cell AboveCeilingActualCell(const ObliquityTable&, const TableRow& row) {
  return Flag(row.limits.nblActual > kNblCeiling);
}
Cell AboveCeilingStsCell(const ObliquityTable&, const TableRow& row) {
  return Flag(row.limits.nblStsDefault > kNblCeiling);
}
Cell EnergyDensityCell(const ObliquityTable&, const TableRow& row) {
  return EnergyValue(row, &SinglePlateFigures::energyDensity);
}
Cell EnergyDensityNormalCell(const ObliquityTable&, const TableRow& row) {
  return EnergyValue(row, &SinglePlateFigures::energyDensityNormal);
}
Cell HoleCell(const ObliquityTable&, const TableRow& row) {
  return row.report ? Flag(row.report->hole) : kNoValue;
}
Cell ExitAngleCell(const ObliquityTable&, const TableRow& row) {
  return HoleValue(row, &SinglePlateFigures::exitAngleDeg);
}
Cell PlugWeightCell(const ObliquityTable&, const TableRow& row) {
  return HoleValue(row, &SinglePlateFigures::plugWeightLb);
}
Cell PlugVelocityCell(const ObliquityTable&, const TableRow& row) {
  return HoleValue(row, &SinglePlateFigures::plugVelocity);
}
Cell ProjectileVelocityCell(const ObliquityTable&, const TableRow& row) {
  return HoleValue(row, &SinglePlateFigures::projectileVelocity);
}

constexpr Column kTableColumns[] = {
    {"obliquity_deg", ObliquityCell},
    {"thickness_cal", ThicknessCalCell},
    {"thickness_in", ThicknessInCell},
    {"nbl_actual_fps", NblActualCell},
    {"nbl_sts_fps", NblStsCell},
    {"shattered", ShatteredCell},
    {"sts_shattered", StsShatteredCell},
    {"above_ceiling_actual", AboveCeilingActualCell},
    {"above_ceiling_sts", AboveCeilingStsCell},
};

// With a striking velocity: the single-plate report's values.
constexpr Column kReportColumns[] = {
    {"energy_density_ftlb_per_in3", EnergyDensityCell},
    {"energy_density_cos2_ftlb_per_in3", EnergyDensityNormalCell},
    {"hole", HoleCell},
    {"exit_angle_deg", ExitAngleCell},
    {"plug_weight_lb", PlugWeightCell},
    {"plug_velocity_fps", PlugVelocityCell},
    {"projectile_velocity_fps", ProjectileVelocityCell},
};

// ------------------------------------------------------------------ text

std::string TextCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber:
      return std::isfinite(cell.number) ? PlainNumber(cell.number) : "overflow";
    case Cell::Kind::kFlag:
      return cell.flag ? "yes" : "no";
    case Cell::Kind::kNone:
      return "-";
  }
  return "-";
}

void WriteInputsLine(std::ostream& out, const TableSet& set) {
  const ImpactCase& impact = set.tables.front().impact;
  out << (set.request.nose == Nose::kFull ? "Full flat nose" : "Tapered flat nose")
      << ": diameter " << PlainNumber(impact.projectileDiameterIn) << " in, weight "
      << PlainNumber(impact.projectileWeightLb) << " lb, quality "
      << PlainNumber(impact.plateQuality) << ", density " << PlainNumber(impact.plateDensity)
      << " lb/in3, shatter thickness at right angles "
      << PlainNumber(impact.shatterThicknessNormalCal) << " cal";
  if (set.request.strikingVelocity) {
    out << ", striking velocity " << PlainNumber(impact.strikingVelocity) << " ft/s";
  }
  out << '\n';
}

void WriteTextTable(std::ostream& out, const ObliquityTable& table,
                    const std::vector<Column>& columns) {
  const ImpactCase& impact = table.impact;
  out << "\nObliquity " << PlainNumber(impact.obliquityDeg)
      << " deg: shatter thickness " << PlainNumber(impact.shatterThicknessCal) << " cal = "
      << PlainNumber(impact.shatterThicknessIn) << " in\n";
  // The obliquity stands above the table; every other column is shown.
  std::vector<std::vector<std::string>> lines(1);
  for (std::size_t column = 1; column < columns.size(); ++column) {
    lines[0].emplace_back(columns[column].name);
  }
  for (const TableRow& row : table.rows) {
    std::vector<std::string>& cells = lines.emplace_back();
    for (std::size_t column = 1; column < columns.size(); ++column) {
      cells.push_back(TextCell(columns[column].value(table, row)));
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

// ------------------------------------------------------------------- csv

constexpr std::string_view kCsvLineEnd = "\r\n";

// A field as RFC 4180 wants it: quoted, with quotes doubled, when it holds
// a comma, a quote or a line break.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CsvCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber:
      return std::isfinite(cell.number) ? PlainNumber(cell.number) : "";
    case Cell::Kind::kFlag:
      return cell.flag ? "true" : "false";
    case Cell::Kind::kNone:
      return "";
  }
  return "";
}

// ------------------------------------------------------------------ json

std::string JsonNumber(float value) {
  return std::isfinite(value) ? PlainNumber(value) : "null";
}

std::string JsonCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber:
      return JsonNumber(cell.number);
    case Cell::Kind::kFlag:
      return cell.flag ? "true" : "false";
    case Cell::Kind::kNone:
      return "null";
  }
  return "null";
}

// Keys and the nose name are plain ASCII words: no escapes are needed.
std::string JsonKey(std::string_view key) { return "\"" + std::string(key) + "\": "; }

void WriteJsonInputs(std::ostream& out, const TableSet& set) {
  const TableRequest& request = set.request;
  const ImpactCase& impact = set.tables.front().impact;
  out << "  " << JsonKey("inputs") << "{\n"
      << "    " << JsonKey("nose") << '"' << NoseName(request.nose) << "\",\n"
      << "    " << JsonKey("diameter_in") << JsonNumber(impact.projectileDiameterIn) << ",\n"
      << "    " << JsonKey("weight_lb") << JsonNumber(impact.projectileWeightLb) << ",\n"
      << "    " << JsonKey("quality") << JsonNumber(impact.plateQuality) << ",\n"
      << "    " << JsonKey("density_lb_per_in3") << JsonNumber(impact.plateDensity) << ",\n"
      << "    " << JsonKey("shatter_normal_cal")
      << JsonNumber(impact.shatterThicknessNormalCal) << ",\n"
      << "    " << JsonKey("obliquity_deg") << '[';
  for (std::size_t index = 0; index < request.obliquitiesDeg.size(); ++index) {
    out << (index > 0 ? ", " : "") << JsonNumber(request.obliquitiesDeg[index]);
  }
  out << "],\n";
  if (request.singlePlate) {
    out << "    " << JsonKey("plate_cal") << JsonNumber(request.initialThicknessCal) << ",\n";
  } else {
    out << "    " << JsonKey("thickness_from_cal") << JsonNumber(request.initialThicknessCal)
        << ",\n"
        << "    " << JsonKey("thickness_to_cal") << JsonNumber(request.finalThicknessCal)
        << ",\n"
        << "    " << JsonKey("thickness_step_cal") << JsonNumber(request.thicknessStepCal)
        << ",\n";
  }
  out << "    " << JsonKey("velocity_fps")
      << (request.strikingVelocity ? JsonNumber(*request.strikingVelocity) : "null") << "\n"
      << "  },\n";
}

void WriteJsonDerived(std::ostream& out, const TableSet& set) {
  out << "  " << JsonKey("derived") << "[";
  for (std::size_t index = 0; index < set.tables.size(); ++index) {
    const ImpactCase& impact = set.tables[index].impact;
    out << (index > 0 ? ",\n    {" : "\n    {") << JsonKey("obliquity_deg")
        << JsonNumber(impact.obliquityDeg) << ", " << JsonKey("shatter_thickness_cal")
        << JsonNumber(impact.shatterThicknessCal) << ", " << JsonKey("shatter_thickness_in")
        << JsonNumber(impact.shatterThicknessIn) << ", "
        << JsonKey("weight_per_diameter_cubed_lb_per_in3")
        << JsonNumber(impact.weightPerDiameterCubed) << "}";
  }
  out << "\n  ],\n";
}

}  // namespace

std::vector<Column> TableColumns(const TableSet& set) {
  std::vector<Column> columns(std::begin(kTableColumns), std::end(kTableColumns));
  if (set.request.strikingVelocity) {
    columns.insert(columns.end(), std::begin(kReportColumns), std::end(kReportColumns));
  }
  return columns;
}

std::string_view NoseName(Nose nose) { return nose == Nose::kFull ? "full" : "tapered"; }

void WriteTextTables(std::ostream& out, const TableSet& set) {
  WriteInputsLine(out, set);
  const std::vector<Column> columns = TableColumns(set);
  for (const ObliquityTable& table : set.tables) WriteTextTable(out, table, columns);
}

void WriteCsv(std::ostream& out, const TableSet& set) {
  const std::vector<Column> columns = TableColumns(set);
  for (std::size_t column = 0; column < columns.size(); ++column) {
    out << (column > 0 ? "," : "") << CsvField(columns[column].name);
  }
  out << kCsvLineEnd;
  for (const ObliquityTable& table : set.tables) {
    for (const TableRow& row : table.rows) {
      for (std::size_t column = 0; column < columns.size(); ++column) {
        out << (column > 0 ? "," : "") << CsvField(CsvCell(columns[column].value(table, row)));
      }
      out << kCsvLineEnd;
    }
  }
}

void WriteJson(std::ostream& out, const TableSet& set) {
  const std::vector<Column> columns = TableColumns(set);
  out << "{\n  " << JsonKey("program") << "\"nbl-table\",\n";
  WriteJsonInputs(out, set);
  WriteJsonDerived(out, set);
  out << "  " << JsonKey("rows") << "[";
  bool first = true;
  for (const ObliquityTable& table : set.tables) {
    for (const TableRow& row : table.rows) {
      out << (first ? "\n    {" : ",\n    {");
      first = false;
      for (std::size_t column = 0; column < columns.size(); ++column) {
        out << (column > 0 ? ", " : "") << JsonKey(columns[column].name)
            << JsonCell(columns[column].value(table, row));
      }
      out << "}";
    }
  }
  out << "\n  ]\n}\n";
}
