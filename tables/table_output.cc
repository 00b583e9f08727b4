#include "tables/table_output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "tables/data_note.h"

namespace {

// Room enough for a listed shot's CSV cells, a long name aside: the
// cells before a table's own are made in one piece without growing it.
constexpr std::size_t kShotCellsRoom = 512;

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
    {"obliquity_deg", Quantity::kPlain, ColumnId::kObliquity, "Obliquity (deg)"},
    {"thickness_cal", Quantity::kPlain, ColumnId::kThicknessCal, "Thickness (cal)"},
    {"thickness_in", Quantity::kLength, ColumnId::kThicknessIn, "Thickness"},
    {"nbl_actual_fps", Quantity::kVelocity, ColumnId::kNblActual, "NBL Actual"},
    {"nbl_sts_fps", Quantity::kVelocity, ColumnId::kNblSts, "NBL STS"},
    {"shattered", Quantity::kPlain, ColumnId::kShattered, "Shattered"},
    {"sts_shattered", Quantity::kPlain, ColumnId::kStsShattered, "STS shattered"},
    {"above_ceiling_actual", Quantity::kPlain, ColumnId::kAboveCeilingActual,
     "Actual above ceiling"},
    {"above_ceiling_sts", Quantity::kPlain, ColumnId::kAboveCeilingSts, "STS above ceiling"},
};

// With a striking velocity: the single-plate report's values.
constexpr Column kReportColumns[] = {
    {"energy_density_ftlb_per_in3", Quantity::kEnergyDensity, ColumnId::kEnergyDensity,
     "Energy density"},
    {"energy_density_cos2_ftlb_per_in3", Quantity::kEnergyDensity, ColumnId::kEnergyDensityCos2,
     "Normal energy density"},
    {"hole", Quantity::kPlain, ColumnId::kHole, "Hole"},
    {"exit_angle_deg", Quantity::kPlain, ColumnId::kExitAngle, "Exit angle (deg)"},
    {"plug_weight_lb", Quantity::kMass, ColumnId::kPlugWeight, "Plug weight"},
    {"plug_velocity_fps", Quantity::kVelocity, ColumnId::kPlugVelocity, "Plug velocity"},
    {"projectile_velocity_fps", Quantity::kVelocity, ColumnId::kProjectileVelocity,
     "Remaining velocity"},
};

// The text form: at most this many lines of heading, and the column that
// heads every table of an obliquity, so each row can be read on its own.
constexpr std::size_t kHeadingLines = 3;
constexpr std::size_t kKeyColumn = 1;  // thickness_cal
constexpr std::size_t kColumnGap = 2;

// The lines of a heading's words filled up to `width`; a word wider than
// it stands on a line of its own.
std::vector<std::string> HeadingLines(const std::vector<std::string>& words, std::size_t width) {
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

// The narrowest width at which the words take at most kHeadingLines lines.
std::size_t NarrowestHeading(const std::vector<std::string>& words) {
  std::size_t width = 0;
  for (const std::string& word : words) width = std::max(width, word.size());
  while (HeadingLines(words, width).size() > kHeadingLines) ++width;
  return width;
}

// The columns of the text form's tables, as index lists into the columns:
// each begins with the key column, then as many of the next as fit in
// kTextColumns; the report's columns begin a table of their own.
std::vector<std::vector<std::size_t>> TextBands(const std::vector<Column>& columns,
                                                const std::vector<std::size_t>& widths) {
  std::vector<std::vector<std::size_t>> bands;
  std::size_t used = 0;
  for (std::size_t column = kKeyColumn + 1; column < columns.size(); ++column) {
    const bool reportStarts = columns[column].id == ColumnId::kEnergyDensity;
    if (bands.empty() || reportStarts || used + kColumnGap + widths[column] > kTextColumns) {
      bands.push_back({kKeyColumn});
      used = widths[kKeyColumn];
    }
    bands.back().push_back(column);
    used += kColumnGap + widths[column];
  }
  if (bands.empty()) bands.push_back({kKeyColumn});
  return bands;
}

// The cell of `column` for a row, in `units`.
Cell ShownCell(Units units, const Column& column, const nbl::Table& table, const TableRow& row) {
  return InUnits(CellOf(column.id, table, row), units, column.quantity);
}

// The striking velocity the report used, when one was given.
std::optional<float> KeptVelocity(const TableRequest& request) {
  if (!request.velocityFps) return std::nullopt;
  return KeptValue(nbl::Input::kVelocity, *request.velocityFps, request);
}

// The plates of the request as the core keeps them: a plate given alone
// as a number, several as an array; plates in inches as rounded to 0.001
// inch (in metric converted back to millimetres).
void WriteJsonPlates(OutputText& out, const TableRequest& request) {
  const auto member = [&out](std::string_view key, float value) {
    out << "    " << JsonKey(key) << JsonNumber(value) << ",\n";
  };
  if (GivesPlates(request)) {
    const bool inches = !request.platesIn.empty();
    const std::vector<double>& plates = inches ? request.platesIn : request.platesCal;
    const nbl::Input input = inches ? nbl::Input::kPlateThicknessIn : nbl::Input::kPlateThickness;
    const Quantity quantity = inches ? Quantity::kLength : Quantity::kPlain;
    out << "    " << JsonKey(UnitName(request.units, inches ? "plate_in" : "plate_cal"));
    if (plates.size() > 1) out << "[";
    for (std::size_t index = 0; index < plates.size(); ++index) {
      if (index > 0) out << ", ";
      const float kept = KeptValue(input, plates[index], request);
      out << JsonNumber(FromModelUnits(request.units, quantity, kept));
    }
    out << (plates.size() > 1 ? "],\n" : ",\n");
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

std::vector<std::string> HeadingWords(const Column& column, Units units) {
  std::vector<std::string> words;
  std::string_view heading = column.heading;
  while (!heading.empty()) {
    const std::size_t end = std::min(heading.find(' '), heading.size());
    if (end > 0) words.emplace_back(heading.substr(0, end));
    heading.remove_prefix(std::min(end + 1, heading.size()));
  }
  const std::string_view unit = UnitSymbol(units, column.quantity);
  if (!unit.empty()) words.push_back("(" + std::string(unit) + ")");
  return words;
}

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

std::span<const Column> PlateColumns() { return kTableColumns; }
std::span<const Column> ReportColumns() { return kReportColumns; }

std::vector<Column> TableColumns(const TableRequest& request) {
  std::vector<Column> columns(std::begin(kTableColumns), std::end(kTableColumns));
  if (request.velocityFps) {
    columns.insert(columns.end(), std::begin(kReportColumns), std::end(kReportColumns));
  }
  return columns;
}

std::vector<Column> TableColumns(const TableSet& set) { return TableColumns(set.request); }

TableWriter::TableWriter(OutputFormat format, const TableRequest& request, bool shots,
                         bool named, bool velocities)
    : format_(format),
      units_(request.units),
      shots_(shots),
      named_(named),
      velocities_(velocities),
      columns_(TableColumns(request)) {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    textNames_.push_back(UnitName(units_, columns_[column].name));
    jsonKeys_.push_back((column > 0 ? ", " : "") + JsonKey(textNames_.back()));
    headingWords_.push_back(HeadingWords(columns_[column], units_));
    headingWidths_.push_back(NarrowestHeading(headingWords_.back()));
  }
}

void TableWriter::Start(OutputText& out) const {
  if (format_ == OutputFormat::kJson && (shots_ || velocities_)) out << "[\n";
  if (format_ != OutputFormat::kCsv) return;
  if (shots_) out << ShotCsvHeader(units_, named_);
  if (velocities_) out << CsvField(UnitName(units_, "velocity_fps")) << ',';
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (column > 0) out << ',';
    out << CsvField(textNames_[column]);
  }
  out << kCsvLineEnd;
}

void TableWriter::RunStart(const PreparedTables& run, const ShotLabel* shot, OutputText& out,
                           bool first) const {
  RunStart(run.Request(), run.Runs(), shot, out, first);
}

void TableWriter::RunStart(const TableRequest& request, const std::vector<nbl::RunValues>& runs,
                           const ShotLabel* shot, OutputText& out, bool first) const {
  switch (format_) {
    case OutputFormat::kText:
      if (shot != nullptr) WriteShotHeading(out, *shot);
      else if (!first) out << '\n';
      WriteInputsLine(out, request, runs.front(), KeptVelocity(request));
      return;
    case OutputFormat::kCsv: return;
    case OutputFormat::kJson:
      if (shot != nullptr ? !shot->first : !first) out << ",\n";
      out << "{\n  " << JsonKey("program") << "\"nbl-table\",\n";
      WriteJsonInputsStart(out, request, runs, shot);
      WriteJsonExtrapolated(out, units_, ExtrapolatedInTables(request));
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
      // A listed shot's cells in English, as most are, go in room on the
      // stack; the rest in a string.
      if (shot != nullptr && !velocities_ && units_ == Units::kEnglish &&
          ShotCsvCellsRoom(*shot) <= kShotCellsRoom) {
        std::array<char, kShotCellsRoom> cells;
        const char* end =
            WriteEnglishShotCsvCells(*shot, run.Request().nose, run.Runs().front(), cells.data());
        CsvRows(std::string_view(cells.data(), static_cast<std::size_t>(end - cells.data())),
                table, out);
        return;
      }
      std::string prefix;
      if (shot != nullptr) {
        prefix.reserve(kShotCellsRoom);
        AppendShotCsvCells(prefix, units_, *shot, run.Request().nose, run.Runs().front());
      }
      if (velocities_) {
        const std::optional<float> velocityFps = KeptVelocity(run.Request());
        std::array<char, kCellRoom> cell;
        const char* end = WriteCsvCell(
            InUnits(velocityFps ? NumberCell(*velocityFps) : kNoValue, units_, Quantity::kVelocity),
            cell.data());
        prefix.append(static_cast<const char*>(cell.data()), end);
        prefix += ',';
      }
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
  if (format_ == OutputFormat::kJson) out << (shots_ || velocities_ ? "\n]\n" : "\n");
}

// The obliquity stands above the tables; every other column is shown, each
// as wide as its widest cell or its heading wrapped narrowest, the cells
// aligned to the right, in tables of at most kTextColumns columns under
// each other. A first pass over the rows measures the widths, then each
// table's pass writes it.
void TableWriter::TextTable(const nbl::Table& table, OutputText& out) const {
  WriteObliquityHeading(out, units_, table.run);
  std::vector<std::size_t> widths(headingWidths_);
  std::array<char, kCellRoom> cell;
  for (const TableRow& row : table.rows) {
    for (std::size_t column = 1; column < columns_.size(); ++column) {
      const char* end = WriteTextCell(ShownCell(units_, columns_[column], table, row), cell.data());
      widths[column] = std::max(widths[column], static_cast<std::size_t>(end - cell.data()));
    }
  }
  const std::vector<std::vector<std::size_t>> bands = TextBands(columns_, widths);
  for (std::size_t band = 0; band < bands.size(); ++band) {
    if (band > 0) out << '\n';
    TextBand(table, bands[band], widths, out);
  }
}

// One table of the text form: the headings wrapped at their columns'
// widths and set on their last line, then a line per plate.
void TableWriter::TextBand(const nbl::Table& table, const std::vector<std::size_t>& band,
                           const std::vector<std::size_t>& widths, OutputText& out) const {
  std::vector<std::vector<std::string>> headings;
  std::size_t headingLines = 0;
  std::size_t lineRoom = 1;
  for (const std::size_t column : band) {
    headings.push_back(HeadingLines(headingWords_[column], widths[column]));
    headingLines = std::max(headingLines, headings.back().size());
    lineRoom += widths[column] + kColumnGap;
  }
  for (std::size_t line = 0; line < headingLines; ++line) {
    char* at = out.Room(lineRoom);
    for (std::size_t index = 0; index < band.size(); ++index) {
      if (index > 0) at = WriteSpaces(kColumnGap, at);
      const std::vector<std::string>& lines = headings[index];
      const std::size_t blank = headingLines - lines.size();
      const std::string_view text = line < blank ? std::string_view() : lines[line - blank];
      at = WriteSpaces(widths[band[index]] - text.size(), at);
      at = std::copy(text.begin(), text.end(), at);
    }
    // A heading line ends at its last word, without trailing spaces.
    while (at[-1] == ' ') --at;
    *at++ = '\n';
    out.Commit(at);
  }
  std::array<char, kCellRoom> cell;
  for (const TableRow& row : table.rows) {
    char* at = out.Room(lineRoom);
    for (std::size_t index = 0; index < band.size(); ++index) {
      if (index > 0) at = WriteSpaces(kColumnGap, at);
      const std::size_t column = band[index];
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
