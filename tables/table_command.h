// A table command line run whole: read the arguments, compute the tables
// (or the inverse), write the chart when asked and the tables in the chosen
// format. nbl-table's main and the web page's downloads both run it, so a
// download is byte for byte the program's output. It writes no help: it
// says when the help or the version is asked for, and the caller writes
// them and maps each outcome to its exit status.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

// How a run ended. On kBadArguments `err` has one line, "nbl-table: " and
// the message naming the option and what it accepts, and `out` has
// nothing; on kCannotWrite `err` has one line saying what could not be
// written and why. On kHelp and kVersion nothing is written.
enum class TableRunOutcome { kWritten, kHelp, kVersion, kBadArguments, kCannotWrite };

// Runs the command line `arguments` (without the program name), writing
// the tables to `out` and messages to `err`. The chart comes first, so a
// chart that cannot be written leaves nothing on `out`.
[[nodiscard]] TableRunOutcome RunTableCommand(std::span<const std::string_view> arguments,
                                              std::ostream& out, std::ostream& err);
