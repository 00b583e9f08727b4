// What the page shows for one state of its fields: the table per
// obliquity (nbl-table's rows), the single-plate report of the chosen
// plate at each obliquity (nbl-table's rows for --plate), and the inverse
// at the striking velocity (nbl-table's rows for --perforated-by). The
// tables are computed by the table library (tables/) through the core,
// and every cell is written by its CSV cell rule in the fields' units, so a
// cell of the page is the same text as the same cell of the CSV. The page
// keeps one PageCalculation for its lifetime and updates it on every
// change; after an update with a bad field it holds the messages and
// nothing computed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tables/output_parts.h"
#include "tables/perforation.h"
#include "tables/thickness_tables.h"
#include "web/page_fields.h"

// A block of rows as the CSV writes them: the column names in the units
// shown, the same names in English units (for finding a column whatever
// the units), and the cells.
struct CellRows {
  std::vector<std::string> header;
  std::vector<std::string> englishHeader;
  std::vector<std::vector<std::string>> rows;
};

// A cell as the page shows it: a flag as yes or no; a number as the CSV
// writes it, except that a metric number carries no more digits than the
// English figure behind it (`english`, the model's value): a whole
// feet/second shows to 0.1 m/s, 0.001 in (a plate's inches are
// multiples of it) to 0.01 mm, 0.001 lb to 0.0001 kg: the places of the
// metric unit that the English figure's last place reaches. The downloads
// keep the CSV's cells.
[[nodiscard]] std::string ShownCell(const Cell& english, Units units, Quantity quantity);

// A row of the page's single-plate report: the column it shows (its
// English name), its label in the report's words, and the quantity of
// its unit; a plain number's unit is `plainUnit` ("°"), if any.
struct ReportLine {
  std::string_view column;
  std::string_view label;
  Quantity quantity = Quantity::kPlain;
  std::string_view plainUnit = {};
};

// The report's rows, in the order of nbl-table's columns with a striking
// velocity: every column but those the report shows otherwise (the
// obliquity heads its columns, the plate in calibers is in its caption,
// the flags make its verdict).
[[nodiscard]] std::vector<ReportLine> ReportLines();

// Writes nbl-table's output in `format` (csv, json or text) for `fields`
// to `out` as nbl-table makes it, a table at a time in its blocks, so a
// download of any size is built in pieces; false, with nothing written,
// when a field is bad or the core refuses the shot.
[[nodiscard]] bool WriteDownload(const PageFields& fields, std::string_view format,
                                 std::ostream& out);

class PageCalculation {
 public:
  // Checks the fields and, when every one is good, computes the tables,
  // the reports and the inverse; otherwise forgets what was computed.
  void Update(const PageFields& fields);

  // The same in steps, so that a page can draw and take keys between
  // them: Begin checks the fields, forgets what was computed and
  // prepares the shot; each Step computes whole tables (one obliquity
  // each) and inverses until about `rowBudget` plates are done, and
  // says whether all is done. Until then Computed() is false.
  void Begin(const PageFields& fields);
  [[nodiscard]] bool Step(std::size_t rowBudget);

  [[nodiscard]] const std::vector<FieldMessage>& Messages() const { return messages_; }
  [[nodiscard]] bool Computed() const { return computed_; }
  [[nodiscard]] Units ShownUnits() const { return table_.request.units; }

  // One table per obliquity, in the order given, in the model's units.
  [[nodiscard]] const std::vector<nbl::Table>& Tables() const { return table_.tables; }
  // The rows of every table, one after another, as the CSV orders them.
  [[nodiscard]] std::size_t RowCount() const;
  // The CSV's header (rows empty), and rows first .. first + count - 1.
  [[nodiscard]] CellRows TableRows(std::size_t first, std::size_t count) const;
  // Rows first .. first + count - 1 of table `index` (one obliquity) as
  // the page shows them (ShownCell).
  [[nodiscard]] std::vector<std::vector<std::string>> ShownRows(std::size_t index,
                                                                std::size_t first,
                                                                std::size_t count) const;
  // The report's and the inverse's rows as the page shows them.
  [[nodiscard]] std::vector<std::vector<std::string>> ShownReportRows() const;
  [[nodiscard]] std::vector<std::vector<std::string>> ShownInverseRows() const;

  // The chosen plate at each obliquity: empty without a velocity or a
  // plate. Whether each row's plate is holed or above the ceiling.
  [[nodiscard]] CellRows ReportRows() const;
  [[nodiscard]] const std::vector<nbl::Table>& ReportTables() const { return report_.tables; }

  // The inverse, one row per obliquity: empty without a velocity.
  [[nodiscard]] CellRows InverseRows() const;

  // The striking velocity the model uses, whole feet/second; empty
  // without one.
  [[nodiscard]] std::optional<double> VelocityFps() const { return table_.request.velocityFps; }

  // A value in the model's units as the page shows it: in the fields'
  // units, single precision.
  [[nodiscard]] float Shown(Quantity quantity, float value) const;

  // nbl-table's arguments for the current table and its output in
  // `format` (csv, json or text): the download's bytes. Empty when not
  // Computed().
  [[nodiscard]] std::vector<std::string> CommandArguments(std::string_view format) const;
  [[nodiscard]] std::string Download(std::string_view format) const;
  // nbl-table's --plot chart of the same fields, the SVG file's bytes.
  [[nodiscard]] std::string Chart() const;

  // The inputs that lie outside the data of the shot's model, each as a
  // phrase in the page's words and units ("diameter 16 in (data: 0.7874
  // to 3 in)"); empty when every figure rests on the data.
  [[nodiscard]] const std::vector<std::string>& DataNotes() const { return dataNotes_; }

 private:
  // The plates an inverse searches: 0.001 to 6 calibers by 0.001.
  static constexpr std::size_t kGridPlates = 6000;

  PageFields fields_;
  CheckedFields checked_;
  std::vector<FieldMessage> messages_;
  bool computed_ = false;
  bool pending_ = false;
  PreparedTables prepared_;
  TableSet table_;
  TableSet report_;
  std::optional<PerforationSet> inverse_;
  std::vector<std::string> dataNotes_;
};

// The phrases of PageCalculation::DataNotes for a table's request and the
// reports of its plate (empty without one), from the core's DataRange.
[[nodiscard]] std::vector<std::string> DataNotes(const TableRequest& request,
                                                 const TableSet& reports);
