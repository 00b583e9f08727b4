// The three forms in which nbl-table writes its thickness tables: an
// aligned text table per obliquity, CSV (RFC 4180: a header row, CRLF line
// ends, fields quoted where they need it) and one JSON object with the
// inputs, the derived values per obliquity and an array of rows. All three
// share one list of columns, each named with its unit in the request's
// units. Numbers are plain decimals (plain_number.h). A cell without a
// value (the report prints none there) and a value beyond single-precision
// range are never written as a number: CSV leaves the cell empty, JSON
// writes null, text writes "-" and "overflow".
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "tables/output_parts.h"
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
};

// The value of a column for one row of one obliquity's table, in English
// units.
[[nodiscard]] Cell CellOf(ColumnId id, const nbl::Table& table, const nbl::TableRow& row);

// The columns of a table set, in order: the report's columns only when the
// set was computed with a striking velocity.
[[nodiscard]] std::vector<Column> TableColumns(const TableSet& set);

void WriteTextTables(std::ostream& out, const TableSet& set);
void WriteCsv(std::ostream& out, const TableSet& set);
void WriteJson(std::ostream& out, const TableSet& set);
