// The whole of nbl-table behind its main(): read the command line, compute
// the tables, write the chart when asked and the tables in the chosen
// format. Kept apart from main() so that tests run the program in-process
// with their own streams. Returns the exit status: 0 when done, 1 when the
// chart or the tables cannot be written, 2 for bad arguments (one line and
// the usage hint on `err`, nothing on `out`).
#pragma once

#include <ostream>
#include <span>
#include <string_view>

[[nodiscard]] int RunNblTable(std::span<const std::string_view> arguments, std::ostream& out,
                              std::ostream& err);
