// The three forms in which nbl-table writes its thickness tables: an
// aligned text table per obliquity, made for people (80 columns, headings
// in words over up to three lines, the report's columns in a second table
// under the first), CSV (RFC 4180: a header row, CRLF line
// ends, fields quoted where they need it) and one JSON object with the
// inputs, the derived values per obliquity and an array of rows. All three
// share one list of columns, each named with its unit in the request's
// units. Numbers are plain decimals (plain_number.h). A cell without a
// value (the report prints none there) and a value beyond single-precision
// range are never written as a number: CSV leaves the cell empty, JSON
// writes null, text writes "-" and "overflow".
// The output is written piece by piece, one table at a time, so that no
// more than one table is ever held: the text form measures each table's
// column widths in a first pass over its rows, and JSON's opening parts
// need only the run values of every obliquity, known before any table.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/output_parts.h"
#include "tables/output_text.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

// The columns, in the order of the output.
enum class ColumnId {
  kObliquity, kThicknessCal, kThicknessIn, kNblActual, kNblSts, kShattered, kStsShattered,
  kAboveCeilingActual, kAboveCeilingSts,
  // With a striking velocity: the single-plate report's values.
  kEnergyDensity, kEnergyDensityCos2, kHole, kExitAngle, kPlugWeight, kPlugVelocity,
  kProjectileVelocity,
};

struct Column {
  std::string_view name;  // with its English unit: thickness_cal, nbl_actual_fps, ...
  Quantity quantity;      // what the number measures, for its unit
  ColumnId id;            // which value of a row it holds
  // The text form's heading in words, its unit in brackets after it where
  // the quantity has none of its own: "NBL Actual", "Exit angle (deg)".
  std::string_view heading = {};
};

// The text form's heading of a column, as words to wrap: the heading's
// words, then the unit of its quantity in `units`, "(ft/s)".
[[nodiscard]] std::vector<std::string> HeadingWords(const Column& column, Units units);

// The value of a column for one row of one obliquity's table, in English
// units.
[[nodiscard]] Cell CellOf(ColumnId id, const nbl::Table& table, const nbl::TableRow& row);

// The columns of every table, in order, and the single-plate report's,
// which follow them when a striking velocity is given: the one list of
// the column names, which the help and the page read.
[[nodiscard]] std::span<const Column> PlateColumns();
[[nodiscard]] std::span<const Column> ReportColumns();

// The columns of a table set, in order: the report's columns only when the
// set was computed with a striking velocity.
[[nodiscard]] std::vector<Column> TableColumns(const TableRequest& request);
[[nodiscard]] std::vector<Column> TableColumns(const TableSet& set);

// The writer of one format, piece by piece: Start, then for each run (the
// command line's, or each shot of a list) its RunStart, each table in
// order, and RunEnd, then End. Each piece depends only on the run and the
// table it is given, so pieces may be made apart (on several threads) and
// joined in order. For a list of shots, `shot` labels each run: CSV rows
// begin with the shot's values, JSON is an array of one run's object per
// shot (with its name among the inputs), and text heads each shot's part.
// Several striking velocities are runs of their own (`velocities`): CSV
// rows begin with the run's velocity (after the shot's values), JSON is
// an array of one object per run, and a blank line parts the text of one
// run from the next.
class TableWriter {
 public:
  // `shots`: the runs are shots of a list; `named`: it has a name column.
  TableWriter(OutputFormat format, const TableRequest& request, bool shots = false,
              bool named = false, bool velocities = false);

  void Start(OutputText& out) const;
  // `first`: the first run of the output, where no shot labels it.
  void RunStart(const PreparedTables& run, const ShotLabel* shot, OutputText& out,
                bool first = true) const;
  // The same from a request and its run values, one per obliquity.
  void RunStart(const TableRequest& request, const std::vector<nbl::RunValues>& runs,
                const ShotLabel* shot, OutputText& out, bool first = true) const;
  // The table of the obliquity at `index` of the run; with `continued`,
  // rows that follow earlier rows of the same table (a part of it, which
  // only CSV and JSON take: see Cuts).
  void Table(const PreparedTables& run, const ShotLabel* shot, std::size_t index,
             const nbl::Table& table, OutputText& out, bool continued = false) const;
  // Whether a table may be written in parts: not in text, whose columns
  // are as wide as the whole table's widest cell.
  [[nodiscard]] bool Cuts() const { return format_ != OutputFormat::kText; }
  void RunEnd(OutputText& out) const;
  void End(OutputText& out) const;

 private:
  void TextTable(const nbl::Table& table, OutputText& out) const;
  void TextBand(const nbl::Table& table, const std::vector<std::size_t>& band,
                const std::vector<std::size_t>& widths, OutputText& out) const;
  void CsvRows(std::string_view prefix, const nbl::Table& table, OutputText& out) const;
  void JsonRows(bool first, const nbl::Table& table, OutputText& out) const;

  const OutputFormat format_;
  const Units units_;
  const bool shots_;
  const bool named_;
  const bool velocities_;
  const std::vector<Column> columns_;
  // Each column's name in the units, as text, CSV and JSON write it: the
  // JSON key with the separator before it.
  std::vector<std::string> textNames_;
  std::vector<std::string> jsonKeys_;
  // Each column's text heading as words, and the narrowest width that
  // holds it in at most kHeadingLines lines.
  std::vector<std::vector<std::string>> headingWords_;
  std::vector<std::size_t> headingWidths_;
};

// A whole computed set in one format, as nbl-table writes a run of one
// shot: for a set already in memory (the page's, or a test's).
void WriteTableSet(OutputText& out, const TableSet& set, OutputFormat format);
