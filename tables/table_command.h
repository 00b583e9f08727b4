// A table command line run whole: read the arguments, compute the tables
// (or the inverse), write the chart when asked and the tables in the chosen
// format. nbl-table's main and the web page's downloads both run it, so a
// download is byte for byte the program's output. It writes no help: it
// says when the help or the version is asked for, and the caller writes
// them and maps each outcome to its exit status.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

// How a run ended. On kBadArguments `err` has one line, "nbl-table: " and
// the message naming the option and what it accepts, and `out` has
// nothing; on kCannotWrite `err` has one line saying what could not be
// written and why. kOutputClosed: the reader of `out` went away (a closed
// pipe); nothing is said. On kHelp and kVersion nothing is written.
enum class TableRunOutcome {
  kWritten, kHelp, kVersion, kBadArguments, kCannotWrite, kOutputClosed,
};

// Runs the command line `arguments` (without the program name), writing
// the tables to `out` and messages to `err`; `--shots -` reads the list
// of shots from `in` (none: it is refused). A list of shots is read and
// every shot checked before anything is written; its faults are listed
// on `err`, one a line, up to 20 bad rows (kBadArguments). The chart comes first, so a
// chart that cannot be written leaves nothing on `out`. The tables are
// computed and written one at a time, in blocks of a fixed size, so the
// memory needed does not grow with their number; the first write to
// `out` that fails stops the run.
[[nodiscard]] TableRunOutcome RunTableCommand(std::span<const std::string_view> arguments,
                                              std::ostream& out, std::ostream& err,
                                              std::istream* in = nullptr);
