#include "web/page_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    cells.push_back(CsvField(
        CsvCell(InUnits(CellOf(column.id, table, row), set.request.units, column.quantity))));
  }
  return cells;
}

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

}  // namespace

std::string ShownCell(const Cell& english, Units units, Quantity quantity) {
  if (english.kind == Cell::Kind::kFlag) return english.flag ? "yes" : "no";
  const std::string csv = CsvCell(InUnits(english, units, quantity));
  if (units == Units::kEnglish || quantity == Quantity::kPlain ||
      english.kind != Cell::Kind::kNumber || csv.empty()) {
    return csv;
  }
  // The English figure's last place, as the CSV writes it.
  const std::string figure = CsvCell(english);
  if (figure.find_first_of("eE") != std::string::npos) return csv;
  const std::size_t point = figure.find('.');
  int places = point == std::string::npos ? 0 : static_cast<int>(figure.size() - point - 1);
  // Every plate in inches is a multiple of 0.001, and every velocity
  // whole, though its shortest decimal may show fewer places.
  if (quantity == Quantity::kLength) places = std::max(places, 3);
  // That place in metric: a whole feet/second is 0.3048 m/s, shown to 0.1.
  const double step = std::pow(10.0, -places) / ToModelUnits(units, quantity, 1);
  const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (decimals >= 9) return csv;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f",  decimals,
                static_cast<double>(FromModelUnits(units, quantity, english.number)));
  std::string shown = text;
  if (shown.find_first_not_of("-0.") == std::string::npos && shown.starts_with('-')) {
    shown.erase(0, 1);
  }
  return shown;
}

void PageCalculation::Update(const PageFields& fields) {
  *this = {};
  fields_ = Trimmed(fields);
  CheckedFields checked = CheckFields(fields_);
  messages_ = std::move(checked.messages);
  if (!messages_.empty()) return;
  nbl::Result<TableSet> table = ComputeTables(checked.table);
  // The fields passed nbl-table's reading; the core may still refuse a
  // shot whose figures leave the computable range, under the field named.
  if (!table.ok()) {
    messages_.push_back(CoreRefusal(table.error(), checked.table.units, fields_));
    return;
  }
  table_ = std::move(table).value();  // half a million rows are not copied
  const TableRequest& request = table_.request;
  if (request.velocityFps) {
    TableRequest inverse = request;
    inverse.velocityFps.reset();
    inverse.perforatedByFps = request.velocityFps;
    nbl::Result<PerforationSet> answers = ComputePerforation(inverse);
    if (answers.ok()) inverse_ = answers.value();
  }
  if (request.velocityFps && checked.plateCal) {
    TableRequest plate = request;
    plate.platesCal = {*checked.plateCal};
    nbl::Result<TableSet> reports = ComputeTables(plate);
    if (reports.ok()) report_ = reports.value();
    else messages_.push_back(CoreRefusal(reports.error(), request.units, fields_));
  }
  computed_ = true;
}

std::size_t PageCalculation::RowCount() const {
  std::size_t count = 0;
  for (const nbl::Table& table : table_.tables) count += table.rows.size();
  return count;
}

CellRows PageCalculation::TableRows(std::size_t first, std::size_t count) const {
  CellRows cells;
  if (!computed_) return cells;
  const std::vector<Column> columns = TableColumns(table_);
  AddHeader(columns, table_.request.units, cells);
  std::size_t index = 0;
  for (const nbl::Table& table : table_.tables) {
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

float PageCalculation::Shown(Quantity quantity, float value) const {
  return FromModelUnits(table_.request.units, quantity, value);
}

std::vector<std::string> PageCalculation::CommandArguments(std::string_view format) const {
  if (!computed_) return {};
  return NblTableArguments(fields_, format);
}

std::string PageCalculation::Download(std::string_view format) const {
  if (!computed_) return {};
  std::ostringstream out;
  if (!WriteDownload(fields_, format, out)) return {};
  return out.str();
}

bool WriteDownload(const PageFields& fields, std::string_view format, std::ostream& out) {
  const PageFields trimmed = Trimmed(fields);
  if (!CheckFields(trimmed).messages.empty()) return false;
  const std::vector<std::string> arguments = NblTableArguments(trimmed, format, true);
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream err;
  return RunTableCommand(views, out, err) == TableRunOutcome::kWritten;
}
