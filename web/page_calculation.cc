/*
 * Turns the text of the page's fields into the cells, notes, chart and downloads that the page
 * offers, through the same table code as nbl-table. Begin checks the fields and prepares the
 * tables; Step, called until it returns true, computes them in slices and then adds the inverse,
 * the report and the data notes. The remaining methods read what those two stored. Cells come in
 * two forms: CSV text, and shown text whose metric figures are rounded to suit the precision of
 * the English ones. Downloads are not built from the stored tables but by running the table
 * command again on the fields.
 */
#include "web/page_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "tables/output_parts.h"
#include "tables/output_text.h"
#include "tables/perforation_output.h"
#include "tables/svg_chart.h"
#include "tables/table_command.h"
#include "tables/table_output.h"
#include "tables/units.h"

namespace {

// Both lists grow together, so one index names the same column in each, whatever units the visible
// header is in.
template <typename Columns>
void AddHeader(const Columns& columns, Units units, CellRows& cells) {
  for (const auto& column : columns) {
    cells.header.push_back(UnitName(units, column.name));
    cells.englishHeader.emplace_back(column.name);
  }
}

// One row of a table as WriteCsv writes it.
std::vector<std::string> TableCells(const TableSet& set, const std::vector<Column>& columns,
                                    const nbl::Table& table, const nbl::TableRow& row) {
  std::vector<std::string> cells;
  for (const Column& column : columns) {
    // The conversion works on the cell's value, so it has to come before CsvCell turns that value
    // into text.
    cells.push_back(CsvField(
        CsvCell(InUnits(CellOf(column.id, table, row), set.request.units, column.quantity))));
  }
  return cells;
}

// Same columns in the same order as TableCells, so a header from AddHeader fits these rows too.
// The text comes from ShownCell and is not passed through CsvField.
std::vector<std::string> ShownTableCells(const TableSet& set, const std::vector<Column>& columns,
                                         const nbl::Table& table, const nbl::TableRow& row) {
  std::vector<std::string> cells;
  for (const Column& column : columns) {
    cells.push_back(ShownCell(CellOf(column.id, table, row), set.request.units, column.quantity));
  }
  return cells;
}

CellRows AllRows(const TableSet& set) {
  CellRows cells;
  // A set without tables gives no header either, which is how ReportRows answers when no report
  // was computed.
  if (set.tables.empty()) return cells;
  const std::vector<Column> columns = TableColumns(set);
  AddHeader(columns, set.request.units, cells);
  for (const nbl::Table& table : set.tables) {
    for (const nbl::TableRow& row : table.rows) {
      cells.rows.push_back(TableCells(set, columns, table, row));
    }
  }
  return cells;
}

// The report of a plate given in inches at each obliquity, as the
// dialogue's single-plate entry takes it (the core's ReportPlateInches),
// laid out as nbl-table's report of one plate, so that its cells are
// written by the same rules: one table per obliquity, the plate its row.
nbl::Result<TableSet> ReportsInInches(const TableRequest& request, double plateIn) {
  // Requires velocityFps to be set and at least one obliquity: the velocity is dereferenced in the
  // loop, and the first table is read after it. A refusal at one obliquity discards the whole set.
  TableSet set;
  set.request = request;
  for (const double obliquityDeg : request.obliquitiesDeg) {
    const nbl::ShotAndPlate shot = ShotAt(request, obliquityDeg);
    const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(shot);
    if (!prepared.ok()) return prepared.error();
    nbl::Result<nbl::PlateReport> report =
        prepared.value().ReportInches(plateIn, *request.velocityFps);
    if (!report.ok()) return report.error();
    nbl::Table& table = set.tables.emplace_back();
    table.run = prepared.value().Run();
    table.rows.push_back({report.value().limits, report.value()});
  }
  // The columns of a report of one plate: its calibers, as the core took them.
  set.request.platesCal = {set.tables.front().rows.front().limits.thicknessCal};
  return set;
}

// A value of the model in the fields' units with its unit, as the page
// shows it: "3 in", "76.2 mm".
std::string WithUnit(float value, Units units, Quantity quantity) {
  // The value comes in the model's units and ShownCell converts it. A plain quantity gets neither
  // a symbol nor a trailing space.
  std::string text = ShownCell(NumberCell(value), units, quantity);
  if (quantity != Quantity::kPlain) text += " " + std::string(UnitSymbol(units, quantity));
  return text;
}

// Either end of the span may be absent. A unit given here replaces the conversion: the number is
// written as it stands and the unit is joined without a space, so callers pass " cal" with its own
// space and the degree sign without one.
std::string SpanText(const nbl::DataSpan& span, Units units, Quantity quantity,
                     std::string_view unit = {}) {
  const auto shown = [&](float value) {
    return unit.empty() ? WithUnit(value, units, quantity)
                        : CsvCell(NumberCell(value)) + std::string(unit);
  };
  // Must come before the test for two ends, or a span of a single value would read as that value
  // "to" itself.
  if (span.lowest && span.highest && *span.lowest == *span.highest) return shown(*span.lowest);
  if (span.lowest && span.highest) return shown(*span.lowest) + " to " + shown(*span.highest);
  if (span.lowest) return "at least " + shown(*span.lowest);
  if (span.highest) return "at most " + shown(*span.highest);
  return "any";
}

// The report's label of a column, and the unit of a plain number; empty
// for a column the report shows otherwise. No default: a new column is
// a choice to make here.
std::optional<ReportLine> ReportLineOf(const Column& column) {
  const auto line = [&column](std::string_view label, std::string_view plainUnit = {}) {
    return ReportLine{column.name, label, column.quantity, plainUnit};
  };
  switch (column.id) {
    case ColumnId::kObliquity:
    case ColumnId::kThicknessCal:
    case ColumnId::kShattered:
    case ColumnId::kStsShattered:
    case ColumnId::kAboveCeilingActual:
    case ColumnId::kAboveCeilingSts:
    case ColumnId::kHole: return std::nullopt;
    case ColumnId::kThicknessIn: return line("Plate thickness");
    case ColumnId::kNblActual: return line("NBL(Actual)");
    case ColumnId::kNblSts: return line("NBL(STS Default)");
    case ColumnId::kEnergyDensity: return line("Energy density");
    case ColumnId::kEnergyDensityCos2: return line("Energy density × cos²(obliquity)");
    case ColumnId::kExitAngle: return line("Exit angle", "°");
    case ColumnId::kPlugWeight: return line("Plug weight");
    case ColumnId::kPlugVelocity: return line("Plug velocity");
    case ColumnId::kProjectileVelocity: return line("Projectile velocity after");
  }
  // Each case above returns, so only an id outside the listed ones gets here.
  return std::nullopt;
}

}  // namespace

// Expects the report's tables in the order of the request's obliquities, as they are paired by
// index. Where DataRange refuses, that part simply adds no notes.
std::vector<std::string> DataNotes(const TableRequest& request, const TableSet& reports) {
  std::vector<std::string> notes;
  // Diameter and weight are the same at each obliquity, so their notes would repeat. Comparing the
  // finished text keeps one of each, in the order first found.
  const auto add = [&](std::string note) {
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
  };
  const Units units = request.units;
  for (std::size_t index = 0; index < request.obliquitiesDeg.size(); ++index) {
    const nbl::ShotAndPlate shot = ShotAt(request, request.obliquitiesDeg[index]);
    std::vector<nbl::OutsideData> outside;
    if (const auto table = nbl::DataRange(shot, request.range); table.ok()) outside = table.value();
    if (index < reports.tables.size()) {
      const float plateCal = reports.tables[index].rows.front().limits.thicknessCal;
      if (const auto plate = nbl::DataRange(shot, plateCal); plate.ok()) {
        for (const nbl::OutsideData& entry : plate.value()) {
          // The other entries concern the same shot as the range call above, so just the plate's
          // own entry is taken.
          if (entry.input == nbl::Input::kPlateThickness) outside.push_back(entry);
        }
      }
    }
    for (const nbl::OutsideData& entry : outside) {
      switch (entry.input) {
        case nbl::Input::kDiameter:
          add("diameter " + WithUnit(entry.value, units, Quantity::kLength) + " (data: " +
              SpanText(entry.data, units, Quantity::kLength) + ")");
          break;
        case nbl::Input::kWeight:
          add("weight " + WithUnit(entry.value, units, Quantity::kMass) + " (data at this diameter: " +
              SpanText(entry.data, units, Quantity::kMass) + ")");
          break;
        case nbl::Input::kObliquity:
          add("obliquity " + CsvCell(NumberCell(entry.value)) + "\u00b0 (data: " +
              SpanText(entry.data, units, Quantity::kPlain, "\u00b0") + ")");
          break;
        case nbl::Input::kRangeFrom:
          // The note names the bound of the data, not the requested range, so without a bound
          // there is nothing to write.
          if (entry.data.lowest) {
            add("plates thinner than " + CsvCell(NumberCell(*entry.data.lowest)) + " cal (data: " +
                SpanText(entry.data, units, Quantity::kPlain, " cal") + ")");
          }
          break;
        case nbl::Input::kRangeTo:
          if (entry.data.highest) {
            add("plates thicker than " + CsvCell(NumberCell(*entry.data.highest)) + " cal (data: " +
                SpanText(entry.data, units, Quantity::kPlain, " cal") + ")");
          }
          break;
        case nbl::Input::kPlateThickness:
          add("the report's plate " + CsvCell(NumberCell(entry.value)) + " cal (data: " +
              SpanText(entry.data, units, Quantity::kPlain, " cal") + ")");
          break;
        default: break;
      }
    }
  }
  return notes;
}

// Flags become yes or no. A converted number is rounded so that it claims about the precision of
// its English figure: 2001 feet/second has no decimals, its step of 0.3048 m/s needs one, and
// 609.9048 is shown as 609.9. Whatever this rounding does not suit falls back to the CSV text.
std::string ShownCell(const Cell& english, Units units, Quantity quantity) {
  if (english.kind == Cell::Kind::kFlag) return english.flag ? "yes" : "no";
  const std::string csv = CsvCell(InUnits(english, units, quantity));
  if (units == Units::kEnglish || quantity == Quantity::kPlain ||
      english.kind != Cell::Kind::kNumber || csv.empty()) {
    return csv;
  }
  // The English figure's last place, as the CSV writes it.
  const std::string figure = CsvCell(english);
  // With an exponent, the characters after the point no longer count decimal places.
  if (figure.find_first_of("eE") != std::string::npos) return csv;
  // For "0.125" the size is 5 and the point is at 1, which gives 3 places.
  const std::size_t point = figure.find('.');
  int places = point == std::string::npos ? 0 : static_cast<int>(figure.size() - point - 1);
  // Every plate in inches is a multiple of 0.001, and every velocity
  // whole, though its shortest decimal may show fewer places.
  if (quantity == Quantity::kLength) places = std::max(places, 3);
  // That place in metric: a whole feet/second is 0.3048 m/s, shown to 0.1.
  const double step = std::pow(10.0, -places) / ToModelUnits(units, quantity, 1);
  // Rounds up to the first decimal place no coarser than the step. The 1e-9 keeps an exact power
  // of ten from gaining a place through floating-point error, as when 2.0000000000000004 would
  // become 3. A step above 1 gives a negative count, raised to 0.
  const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (decimals >= 9) return csv;
  // With at most 8 decimals, the largest float takes 39 digits, a point, the decimals and a sign:
  // 49 characters, so the buffer holds it.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f",  decimals,
                static_cast<double>(FromModelUnits(units, quantity, english.number)));
  std::string shown = text;
  // A small negative value can round to nothing but zeros: -0.04 at one decimal prints as "-0.0"
  // and is shown as "0.0".
  if (shown.find_first_not_of("-0.") == std::string::npos && shown.starts_with('-')) {
    shown.erase(0, 1);
  }
  return shown;
}

// Runs the whole calculation in one go: the budget is the largest size_t, which the count of rows
// does not reach. After a refusal in Begin, Step returns true at once.
void PageCalculation::Update(const PageFields& fields) {
  Begin(fields);
  while (!Step(static_cast<std::size_t>(-1))) {
  }
}

// Starting from a reset object means no result of earlier fields survives a refusal. Both early
// returns leave pending_ unset, so Step then has nothing to do and the messages are the outcome.
void PageCalculation::Begin(const PageFields& fields) {
  *this = {};
  fields_ = Trimmed(fields);
  checked_ = CheckFields(fields_);
  messages_ = std::move(checked_.messages);
  if (!messages_.empty()) return;
  nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(checked_.table);
  // The fields passed nbl-table's reading; the core may still refuse a
  // shot whose figures leave the computable range, under the field named.
  if (!prepared.ok()) {
    messages_.push_back(CoreRefusal(prepared.error(), checked_.table.units, fields_));
    return;
  }
  // Kept as a member because Step computes from it over several calls.
  prepared_ = std::move(prepared).value();
  table_.request = prepared_.Request();
  table_.tables.reserve(prepared_.TableCount());
  pending_ = true;
}

// The budget is checked before each table or answer, so a call may overshoot by one: with a budget
// of 100 and tables of 80 rows, it computes two and returns false. The next call resumes at the
// third, since the number of stored results is the position. The budget must be above 0, or no
// work is done and the result stays false. The report and the notes are not budgeted and run in
// the final call.
bool PageCalculation::Step(std::size_t rowBudget) {
  if (!pending_) return true;
  const TableRequest& request = table_.request;
  std::size_t done = 0;
  // The tables, one obliquity at a time.
  while (table_.tables.size() < prepared_.TableCount()) {
    if (done >= rowBudget) return false;
    nbl::Result<nbl::Table> table = prepared_.ComputeTable(table_.tables.size());
    // A refusal here ends the calculation with computed_ unset, so the tables already stored are
    // not given out by TableRows or ShownRows.
    if (!table.ok()) {
      messages_.push_back(CoreRefusal(table.error(), request.units, fields_));
      pending_ = false;
      return true;
    }
    done += table.value().rows.size();
    table_.tables.push_back(std::move(table).value());  // the rows are not copied
  }
  // The inverse, one obliquity at a time: each searches the grid of plates.
  if (request.velocityFps) {
    // Created once and kept between calls, so that a resumed call finds its earlier answers. The
    // velocity moves from velocityFps to perforatedByFps, which turns the same figure into the
    // opposite question: what it perforates.
    if (!inverse_) {
      inverse_.emplace();
      inverse_->request = request;
      inverse_->request.velocityFps.reset();
      inverse_->request.perforatedByFps = request.velocityFps;
    }
    while (inverse_->answers.size() < request.obliquitiesDeg.size()) {
      if (done >= rowBudget) return false;
      // A request for one obliquity yields one answer, which lets the search be spread over
      // several calls.
      TableRequest one = inverse_->request;
      one.obliquitiesDeg = {request.obliquitiesDeg[inverse_->answers.size()]};
      nbl::Result<PerforationSet> answers = ComputePerforation(one);
      if (!answers.ok()) {
        // Drops the answers found so far and adds no message; the report and notes still follow.
        // The break is needed because the loop's condition reads inverse_, which is now empty.
        inverse_.reset();
        break;
      }
      inverse_->answers.push_back(answers.value().answers.front());
      // Charges the search to the budget as if each plate of the grid were a row.
      done += kGridPlates;
    }
  }
  // A refused report adds its message but does not undo the tables: computed_ is still set below.
  if (request.velocityFps && checked_.plateCal) {
    TableRequest plate = request;
    plate.platesCal = {*checked_.plateCal};
    nbl::Result<TableSet> reports = ComputeTables(plate);
    if (reports.ok()) report_ = reports.value();
    else messages_.push_back(CoreRefusal(reports.error(), request.units, fields_));
  }
  if (request.velocityFps && checked_.plateIn) {
    nbl::Result<TableSet> reports = ReportsInInches(request, *checked_.plateIn);
    if (reports.ok()) report_ = std::move(reports).value();
    else messages_.push_back(CoreRefusal(reports.error(), request.units, fields_));
  }
  // Has to follow the report, whose plate may add a note of its own. The leading :: selects the
  // free function above.
  dataNotes_ = ::DataNotes(request, report_);
  pending_ = false;
  computed_ = true;
  return true;
}

// Does not wait for computed_, so between calls of Step it counts the rows finished so far.
std::size_t PageCalculation::RowCount() const {
  std::size_t count = 0;
  for (const nbl::Table& table : table_.tables) count += table.rows.size();
  return count;
}

// Rows are numbered through all tables as one list. With tables of 50 rows, first 60 and count 45,
// the first table is skipped, the second gives its last 40 rows and the third its first 5. A first
// beyond the end returns the header alone.
CellRows PageCalculation::TableRows(std::size_t first, std::size_t count) const {
  CellRows cells;
  if (!computed_) return cells;
  const std::vector<Column> columns = TableColumns(table_);
  AddHeader(columns, table_.request.units, cells);
  std::size_t index = 0;
  for (const nbl::Table& table : table_.tables) {
    // Passes over a whole table by its size, without visiting its rows.
    if (index + table.rows.size() <= first) {
      index += table.rows.size();
      continue;
    }
    for (const nbl::TableRow& row : table.rows) {
      if (index >= first && cells.rows.size() < count) {
        cells.rows.push_back(TableCells(table_, columns, table, row));
      }
      ++index;
    }
    if (cells.rows.size() == count) break;
  }
  return cells;
}

// Unlike in TableRows, first counts within the one table that index selects. An index or first
// past the end gives no rows.
std::vector<std::vector<std::string>> PageCalculation::ShownRows(std::size_t index,
                                                                 std::size_t first,
                                                                 std::size_t count) const {
  std::vector<std::vector<std::string>> rows;
  if (!computed_ || index >= table_.tables.size()) return rows;
  const std::vector<Column> columns = TableColumns(table_);
  const nbl::Table& table = table_.tables[index];
  for (std::size_t row = first; row < table.rows.size() && rows.size() < count; ++row) {
    rows.push_back(ShownTableCells(table_, columns, table, table.rows[row]));
  }
  return rows;
}

std::vector<std::vector<std::string>> PageCalculation::ShownReportRows() const {
  std::vector<std::vector<std::string>> rows;
  if (report_.tables.empty()) return rows;
  const std::vector<Column> columns = TableColumns(report_);
  for (const nbl::Table& table : report_.tables) {
    for (const nbl::TableRow& row : table.rows) {
      rows.push_back(ShownTableCells(report_, columns, table, row));
    }
  }
  return rows;
}

// Follows the column order of InverseRows, whose header therefore fits. It tests inverse_ rather
// than computed_, so between calls of Step it holds the answers found so far.
std::vector<std::vector<std::string>> PageCalculation::ShownInverseRows() const {
  std::vector<std::vector<std::string>> rows;
  if (!inverse_) return rows;
  for (const ObliquityAnswer& answer : inverse_->answers) {
    std::vector<std::string>& row = rows.emplace_back();
    for (const PerforationColumn& column : PerforationColumns()) {
      row.push_back(ShownCell(column.value(answer), inverse_->request.units, column.quantity));
    }
  }
  return rows;
}

std::string PageCalculation::Chart() const {
  if (!computed_) return {};
  // The chart nbl-table's --plot writes for the same request.
  const nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(table_.request);
  if (!prepared.ok()) return {};
  OutputText out(nullptr);
  // A true result counts as failure, and the caller gets an empty string instead of a partial
  // chart.
  if (WriteSvgChart(out, ObliquityLines(prepared.value()))) return {};
  return out.Text();
}

CellRows PageCalculation::ReportRows() const { return AllRows(report_); }

CellRows PageCalculation::InverseRows() const {
  CellRows cells;
  if (!inverse_) return cells;
  const std::vector<PerforationColumn> columns = PerforationColumns();
  AddHeader(columns, inverse_->request.units, cells);
  for (const ObliquityAnswer& answer : inverse_->answers) {
    std::vector<std::string>& row = cells.rows.emplace_back();
    for (const PerforationColumn& column : columns) {
      row.push_back(CsvField(
          CsvCell(InUnits(column.value(answer), inverse_->request.units, column.quantity))));
    }
  }
  return cells;
}

// Converts without rounding, unlike ShownCell, into the units of the request that Begin stored.
float PageCalculation::Shown(Quantity quantity, float value) const {
  return FromModelUnits(table_.request.units, quantity, value);
}

std::vector<std::string> PageCalculation::CommandArguments(std::string_view format) const {
  if (!computed_) return {};
  return NblTableArguments(fields_, format);
}

// Repeats the calculation through WriteDownload; an empty string stands for both "not computed"
// and a failed run.
std::string PageCalculation::Download(std::string_view format) const {
  if (!computed_) return {};
  std::ostringstream out;
  if (!WriteDownload(fields_, format, out)) return {};
  return out.str();
}

// Trims and checks the fields itself, so it needs no PageCalculation. Fields that fail the check
// return false before anything is written to out.
bool WriteDownload(const PageFields& fields, std::string_view format, std::ostream& out) {
  const PageFields trimmed = Trimmed(fields);
  if (!CheckFields(trimmed).messages.empty()) return false;
  const std::vector<std::string> arguments = NblTableArguments(trimmed, format, true);
  // The views point into arguments, which must stay alive and unchanged until the command returns.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  // The command's error text is dropped; the caller learns only whether the output was written.
  std::ostringstream err;
  return RunTableCommand(views, out, err) == TableRunOutcome::kWritten;
}

// Plate columns come first, then the report's, which fixes the order of the lines. Columns for
// which ReportLineOf gives nothing are left out.
std::vector<ReportLine> ReportLines() {
  std::vector<ReportLine> lines;
  for (const std::span<const Column> columns : {PlateColumns(), ReportColumns()}) {
    for (const Column& column : columns) {
      if (const std::optional<ReportLine> line = ReportLineOf(column)) lines.push_back(*line);
    }
  }
  return lines;
}
