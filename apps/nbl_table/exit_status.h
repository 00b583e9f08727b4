// The whole of nbl-table behind its main(): the table library runs the
// command line, and this writes the help or the version when asked and
// gives each outcome its exit status. Kept apart from main() so that tests
// run the program in-process with their own streams.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

// Returns the exit status: 0 when done (the tables, the help or the
// version written), 1 when the chart or the tables cannot be written (a
// closed pipe says nothing), 2 for bad arguments (one line and the usage hint on `err`, nothing on
// `out`).
// `in`: standard input, for --shots -.
[[nodiscard]] int RunNblTable(std::span<const std::string_view> arguments, std::ostream& out,
                              std::ostream& err, std::istream* in = nullptr);
