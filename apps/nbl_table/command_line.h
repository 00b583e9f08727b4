// The command line of nbl-table: long options with values (`--name VALUE`
// or `--name=VALUE`). A value must be a number as a whole by the reading
// rule the dialogue and the core share ("3abc", "inf" and blanks are
// refused); a metric value is converted to the model's English unit
// (units.h), and every number is then checked by the core's accept rule,
// the one the dialogue's entries use, with the entry's rounding. A bad
// command line yields one line naming the option and what it accepts, in
// the units given; nothing here writes. Units as in the options' help.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "apps/nbl_table/thickness_tables.h"

enum class OutputFormat { kText, kCsv, kJson };

struct CommandLine {
  TableRequest request;
  OutputFormat format = OutputFormat::kText;
  std::optional<std::string> plotPath;  // --plot: also write the chart here
};

enum class CommandAction { kRun, kHelp, kVersion, kBadArguments };

struct ParsedCommandLine {
  CommandAction action = CommandAction::kRun;
  CommandLine commandLine;  // for kRun
  std::string error;        // for kBadArguments: one line, no line end
};

// Reads the arguments after the program name. Options are taken in the
// order given, a later one replacing an earlier one; --help and --version
// end the reading where they stand. The values are checked after all are
// read, in the order the help lists them, and the first fault is reported.
[[nodiscard]] ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text of --help: every option with its unit, limits and
// default, the columns, how numbers and missing values are written, and
// the metric units.
[[nodiscard]] std::string HelpText();

// The line of --version, with its line end.
[[nodiscard]] std::string VersionText();

// The line after an error message, with its line end.
[[nodiscard]] std::string UsageHint();
