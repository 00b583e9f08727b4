// The chart of nbl-table: NBL(Actual) and NBL(STS Default) against plate
// thickness in calibers, in feet/second (metres/second with metric
// units), one solid and one dashed line per obliquity, as a standalone SVG
// document written directly, with axes, ticks, grid, axis titles with
// units, a legend, the 3500 feet/second ceiling and the shatter thickness
// of each obliquity. Each line is one <path> element; values beyond
// single-precision range break the line, and the chart's height reaches at
// most twice the ceiling (higher parts of a line are cut off at the top,
// and a note says so). Writes only to the stream it is given.
#pragma once

#include <ostream>

#include "tables/thickness_tables.h"

// Requires: at least one table, each with at least one row.
void WriteSvgChart(std::ostream& out, const TableSet& set);
