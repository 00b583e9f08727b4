// What the page shows for one state of its fields: a table per obliquity
// (the rows of nbl-table), the single-plate report of the chosen plate at
// each obliquity, and the thickest plate perforated and the thinnest that
// stops the shot at each obliquity. Every number comes from the core and
// every text from nbl-table's number form, so a cell of the page is the
// same text as the same cell of nbl-table's CSV. The page keeps one
// PageCalculation for its lifetime and updates it on every change; after
// an update with a bad field it holds the messages and nothing computed.
#pragma once

#include <string>
#include <vector>

#include "core/nbl_core.h"
#include "web/page_fields.h"

// One obliquity's answer to "which plates does the velocity perforate?".
struct InverseAnswer {
  nbl::PerforationAnswer answer;
  float obliquityDeg = 0;
};

class PageCalculation {
 public:
  // Checks the fields and, when every one is good, computes the tables,
  // the reports and the inverse; otherwise forgets what was computed.
  void Update(const PageFields& fields);

  [[nodiscard]] const std::vector<FieldMessage>& Messages() const { return messages_; }
  [[nodiscard]] bool Computed() const { return messages_.empty() && !tables_.empty(); }

  // One table per obliquity, in the order given.
  [[nodiscard]] const std::vector<nbl::Table>& Tables() const { return tables_; }
  // The rows of every table, one after another, as the CSV orders them.
  [[nodiscard]] std::size_t RowCount() const;
  // The CSV's column names.
  [[nodiscard]] std::vector<std::string> Header() const;
  // The cells of row `index` of all tables, as the CSV writes them.
  // Requires: index < RowCount().
  [[nodiscard]] std::vector<std::string> RowCells(std::size_t index) const;

  // The report of the chosen plate at each obliquity, as nbl-table's row
  // of that plate: empty without a velocity or a plate.
  [[nodiscard]] const std::vector<nbl::TableRow>& Reports() const { return reports_; }
  [[nodiscard]] std::vector<std::string> ReportCells(std::size_t index) const;

  // Empty without a velocity.
  [[nodiscard]] const std::vector<InverseAnswer>& Inverse() const { return inverse_; }

  // nbl-table's arguments for the current table, and its output in
  // `format` (csv, json or text): the download's bytes. Empty when not
  // Computed().
  [[nodiscard]] std::vector<std::string> CommandArguments(std::string_view format) const;
  [[nodiscard]] std::string Download(std::string_view format) const;

 private:
  [[nodiscard]] std::vector<std::string> Cells(const nbl::Table& table,
                                               const nbl::TableRow& row) const;

  PageFields fields_;
  PageRequest request_;
  std::vector<FieldMessage> messages_;
  std::vector<nbl::Table> tables_;
  std::vector<nbl::TableRow> reports_;
  std::vector<InverseAnswer> inverse_;
};

// A cell's text as nbl-table's CSV writes it: the plain number, empty for
// no value and for a value beyond single precision.
[[nodiscard]] std::string CellText(std::optional<float> value);
