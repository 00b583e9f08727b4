// The chart of nbl-table: NBL(Actual) and NBL(STS Default) against plate
// thickness in calibers, with a second axis in inches (millimetres with
// metric units) when every line has one diameter, in feet/second
// (metres/second), one solid and one dashed line per obliquity, as a
// standalone SVG document written directly, with axes, ticks, grid, axis
// titles with units, a legend, the 3500 feet/second ceiling and the
// shatter thickness of each obliquity. Each line is one <path> element
// through the plates from thin to thick; values beyond single-precision
// range break the line. The vertical axis ends one tick above the ceiling
// (or the striking velocity), where no penetration is possible any more:
// lines stop at the top, the thickness axis holds only the plates where
// some line is below it, and notes under the plot say what is left out.
// Writes only to the text it is given. The tables are computed twice, one
// at a time: a first pass finds the axes, a second draws the lines, so no
// more than one table is held.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/nbl_core.h"
#include "tables/output_text.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

struct ChartLine {
  nbl::RunValues run;  // of the line's table
  std::string shot;    // with shots: the shot's name in the legend
};

// The lines of a chart, and their tables, computed when asked for: one
// per obliquity, or (with `shots`) one per shot of a list, at its first
// obliquity.
struct ChartLines {
  Units units = Units::kEnglish;
  nbl::Nose nose = nbl::Nose::kFullFlat;  // without shots
  bool shots = false;
  std::optional<float> velocityFps;  // the striking velocity, drawn across
  std::vector<ChartLine> lines;
  std::function<nbl::Result<nbl::Table>(std::size_t index)> table;
};

// One line per obliquity of the tables. Requires: `tables` outlives the
// lines.
[[nodiscard]] ChartLines ObliquityLines(const PreparedTables& tables);

// Requires: at least one line, each table with at least one row. The
// error of a table that cannot be computed.
[[nodiscard]] std::optional<nbl::InputError> WriteSvgChart(OutputText& out,
                                                           const ChartLines& lines);
