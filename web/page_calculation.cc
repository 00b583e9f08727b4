#include "web/page_calculation.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "tables/output_parts.h"
#include "tables/perforation_output.h"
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

// The field a refusal of the core is about: each shot input its own, a
// table's plates under FROM or TO, a single plate's report under the plate.
PageField FieldOf(nbl::Input input) {
  switch (input) {
    case nbl::Input::kDiameter: return PageField::kDiameter;
    case nbl::Input::kWeight: return PageField::kWeight;
    case nbl::Input::kPlateQuality: return PageField::kQuality;
    case nbl::Input::kPlateDensity: return PageField::kDensity;
    case nbl::Input::kShatterNormal: return PageField::kShatter;
    case nbl::Input::kObliquity: return PageField::kObliquity;
    case nbl::Input::kRangeFrom: return PageField::kFrom;
    case nbl::Input::kRangeTo: return PageField::kTo;
    case nbl::Input::kRangeStep: return PageField::kStep;
    case nbl::Input::kVelocity: return PageField::kVelocity;
    case nbl::Input::kPlateThickness: return PageField::kPlate;
    default: return PageField::kNose;
  }
}

}  // namespace

void PageCalculation::Update(const PageFields& fields) {
  *this = {};
  fields_ = fields;
  CheckedFields checked = CheckFields(fields);
  messages_ = std::move(checked.messages);
  if (!messages_.empty()) return;
  nbl::Result<TableSet> table = ComputeTables(checked.table);
  // The fields passed nbl-table's reading; the core may still refuse a
  // shot whose figures leave the computable range, under the field named.
  if (!table.ok()) {
    messages_.push_back({FieldOf(table.error().input), ErrorInUnits(table.error(), checked.table.units)});
    return;
  }
  table_ = table.value();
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
    plate.plateCal = checked.plateCal;
    nbl::Result<TableSet> reports = ComputeTables(plate);
    if (reports.ok()) report_ = reports.value();
    else messages_.push_back({FieldOf(reports.error().input), ErrorInUnits(reports.error(), request.units)});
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
  const std::vector<std::string> arguments = NblTableArguments(fields_, format, true);
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  if (RunTableCommand(views, out, err) != TableRunOutcome::kWritten) return {};
  return out.str();
}
