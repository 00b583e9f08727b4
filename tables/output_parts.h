// The pieces that nbl-table's output forms share, for the thickness tables
// and the inverse alike: a cell and how each format writes it, the number
// rule in text and JSON, CSV fields and JSON keys, and the lines and
// objects that describe the inputs and the values derived for each
// obliquity. Values arrive in the model's English units and are converted
// to the request's units here (units.h). A value beyond single-precision
// range is never written as a number: text writes "overflow", CSV leaves
// the cell empty and JSON writes null.
#pragma once

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nbl_core.h"
#include "tables/output_text.h"
#include "tables/plain_number.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

enum class OutputFormat { kText, kCsv, kJson };

// The ceiling of the report and the table, from the core.
using nbl::kNblCeilingFps;

// One cell of a row.
struct Cell {
  enum class Kind { kNumber, kFlag, kNone };
  Kind kind = Kind::kNone;
  float number = 0;   // kNumber; may be non-finite
  bool flag = false;  // kFlag
};

// Inline, as every cell of a table passes through them.
[[nodiscard]] inline Cell NumberCell(float value) {
  return {.kind = Cell::Kind::kNumber, .number = value, .flag = false};
}
[[nodiscard]] inline Cell FlagCell(bool value) {
  return {.kind = Cell::Kind::kFlag, .number = 0, .flag = value};
}
inline constexpr Cell kNoValue{};

// The cell with its number, an English value of `quantity`, in `units`.
[[nodiscard]] inline Cell InUnits(const Cell& cell, Units units, Quantity quantity) {
  if (cell.kind != Cell::Kind::kNumber || units == Units::kEnglish) return cell;
  return NumberCell(FromModelUnits(units, quantity, cell.number));
}

// A number as text and as JSON: the plain number, or "overflow" and null.
[[nodiscard]] std::string TextNumber(float value);
[[nodiscard]] std::string JsonNumber(float value);

// A cell in each format: numbers as above (CSV empty for an overflow),
// flags yes/no in text and true/false otherwise, no value "-", empty, null.
[[nodiscard]] std::string TextCell(const Cell& cell);
[[nodiscard]] std::string CsvCell(const Cell& cell);
[[nodiscard]] std::string JsonCell(const Cell& cell);

// The text, CSV and JSON forms of a cell written at `out`, for the rows
// of a table; each returns the end. Requires: room for kCellRoom
// characters at `out`.
// Inline, as every cell of a table passes through them.
inline constexpr int kCellRoom = 64;
inline char* WriteTextCell(const Cell& cell, char* out);
inline char* WriteCsvCell(const Cell& cell, char* out);
inline char* WriteJsonCell(const Cell& cell, char* out);

inline constexpr std::string_view kCsvLineEnd = "\r\n";

// The text form is made for people at a terminal: no line of it is wider
// than this, but for a single word (a number) that is wider alone.
inline constexpr std::size_t kTextColumns = 80;

// In a text to wrap, a space at which no line may break (between a
// number and its unit); written as a space.
inline constexpr char kTextGlue = '\x1f';

// Writes `text` as lines of at most kTextColumns, broken at its spaces:
// the first line indented by `indent` spaces, the others by `hanging`.
void WriteWrapped(OutputText& out, std::string_view text, std::size_t indent = 0,
                  std::size_t hanging = 2);

// A field as RFC 4180 wants it: quoted, with quotes doubled, when it holds
// a comma, a quote or a line break.
[[nodiscard]] std::string CsvField(std::string_view text);

// "key": , for keys and words that need no escapes.
[[nodiscard]] std::string JsonKey(std::string_view key);

// "full" or "tapered", as the command line names the nose.
[[nodiscard]] std::string_view NoseName(nbl::Nose nose);

// A shot of a list, as its part of the output is headed.
struct ShotLabel {
  std::size_t row = 0;     // in the list
  std::string_view name;   // empty without one
  bool named = false;      // the list has a name column
  bool first = true;       // the first shot of the output
};

// The CSV header's columns for the shot before the table's own, each
// followed by a comma: name (when the list has one), nose, diameter,
// weight, quality, density, shatter_normal_cal, named with their units.
[[nodiscard]] std::string ShotCsvHeader(Units units, bool named);
// The shot's cells under them, as the model kept its values.
[[nodiscard]] std::string ShotCsvCells(Units units, const ShotLabel& shot, nbl::Nose nose,
                                       const nbl::RunValues& run);
// The same cells appended to `cells`, for a writer that keeps its room.
void AppendShotCsvCells(std::string& cells, Units units, const ShotLabel& shot, nbl::Nose nose,
                        const nbl::RunValues& run);
// The same cells in English units written at `out`, for a writer that
// builds them in room of its own; returns the end. Requires: room for
// ShotCsvCellsRoom(shot) characters at `out`; finite run values.
[[nodiscard]] std::size_t ShotCsvCellsRoom(const ShotLabel& shot);
char* WriteEnglishShotCsvCells(const ShotLabel& shot, nbl::Nose nose, const nbl::RunValues& run,
                               char* out);
// The text form's line above a shot's part: "Shot NAME (row N)", or "Shot
// at row N" without a name; a blank line before all but the first.
void WriteShotHeading(OutputText& out, const ShotLabel& shot);
// A string as JSON writes it, quoted, with what needs it escaped.
[[nodiscard]] std::string JsonString(std::string_view text);

// The first line of the text form: the nose and the kept inputs of `run`,
// and the striking velocity when given (in metric with its feet/second).
void WriteInputsLine(OutputText& out, const TableRequest& request, const nbl::RunValues& run,
                     std::optional<float> velocityFps);

// The blank line and heading above each obliquity in the text form:
// the obliquity and its shatter thickness in calibers and length.
void WriteObliquityHeading(OutputText& out, Units units, const nbl::RunValues& run);

// The JSON "inputs" object up to and including its obliquity list, from
// the kept inputs of the runs (one per obliquity); for a shot of a list
// with a name column, its name first.
void WriteJsonInputsStart(OutputText& out, const TableRequest& request,
                          const std::vector<nbl::RunValues>& runs,
                          const ShotLabel* shot = nullptr);

// The velocity key of the inputs, the last member: `name` (an English name
// ending in _fps) with the kept velocity or null; in metric the value in
// metres/second, then the feet/second the model used under `name` itself.
void WriteJsonVelocity(OutputText& out, Units units, std::string_view name,
                       std::optional<float> velocityFps);

// The JSON "derived" array: per obliquity, its shatter thickness and W/D^3.
void WriteJsonDerived(OutputText& out, Units units, const std::vector<nbl::RunValues>& runs);

// ------------------------------------------------------------- inline

namespace nbl_tables_detail {

inline char* WriteWord(std::string_view word, char* out) {
  std::memcpy(out, word.data(), word.size());
  return out + word.size();
}

}  // namespace nbl_tables_detail

inline char* WriteTextCell(const Cell& cell, char* out) {
  using nbl_tables_detail::WriteWord;
  switch (cell.kind) {
    case Cell::Kind::kNumber:
      return std::isfinite(cell.number) ? WritePlainNumber(cell.number, out)
                                        : WriteWord("overflow", out);
    case Cell::Kind::kFlag: return WriteWord(cell.flag ? "yes" : "no", out);
    case Cell::Kind::kNone: break;
  }
  return WriteWord("-", out);
}

inline char* WriteCsvCell(const Cell& cell, char* out) {
  using nbl_tables_detail::WriteWord;
  if (cell.kind == Cell::Kind::kNumber) {
    return std::isfinite(cell.number) ? WritePlainNumber(cell.number, out) : out;
  }
  if (cell.kind == Cell::Kind::kFlag) return WriteWord(cell.flag ? "true" : "false", out);
  return out;
}

inline char* WriteJsonCell(const Cell& cell, char* out) {
  using nbl_tables_detail::WriteWord;
  if (cell.kind == Cell::Kind::kNumber && std::isfinite(cell.number)) {
    return WritePlainNumber(cell.number, out);
  }
  if (cell.kind == Cell::Kind::kFlag) return WriteWord(cell.flag ? "true" : "false", out);
  return WriteWord("null", out);
}
