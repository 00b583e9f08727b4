// The command line of nbl-table: long options with values (`--name VALUE`
// or `--name=VALUE`), -h, -V and -o FILE, and `--` to end the options. A value must be a number as a whole by the reading
// rule the dialogue and the core share ("3abc", "inf" and blanks are
// refused); a metric value is converted to the model's English unit
// (units.h), and every number is then checked by the core's accept rule,
// the one the dialogue's entries use, with the entry's rounding. A bad
// command line yields one line naming the option and what it accepts, in
// the units given; nothing here writes. Units as in the options' help.
// The facts of each option (name, value, meaning, accepted, default) are
// here; nbl-table's help lays them out.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/output_parts.h"
#include "tables/thickness_tables.h"

struct CommandLine {
  // The request of the first run: its velocityFps and perforatedByFps are
  // the first of the lists below.
  TableRequest request;
  // --velocity and --perforated-by, feet/second: each value a run of its
  // own, in the order given; empty when not given.
  std::vector<double> velocitiesFps;
  std::vector<double> perforatedByFps;
  OutputFormat format = OutputFormat::kText;
  std::optional<std::string> plotPath;    // --plot: also write the chart here; "-": standard output
  std::optional<std::string> shotsPath;   // --shots: the list of shots; "-": standard input
  std::optional<std::string> outputPath;  // -o: the tables go here; "-": standard output
  bool quiet = false;                     // --quiet: no note on standard error
};

enum class CommandAction { kRun, kHelp, kVersion, kBadArguments };

struct ParsedCommandLine {
  CommandAction action = CommandAction::kRun;
  CommandLine commandLine;  // for kRun
  std::string error;        // for kBadArguments: one line, no line end
};

// Reads the arguments after the program name. Options are taken in the
// order given; an option given twice, an unknown one (with the nearest
// known name when one is close) and an argument that is not an option
// are faults where they stand, and --help (-h) and --version (-V) end
// the reading where they stand. The values are checked after all are
// read, in the order the help lists them, and the first fault is reported.
[[nodiscard]] ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// One option as a help lists it: its name without the leading "--", its
// short form ("-h"; empty when none), the name of its value (empty: it
// takes none), and one text saying what it means, what it accepts in
// English units and its default.
struct OptionHelp {
  std::string_view name;
  std::string_view shortName;
  std::string_view valueName;
  std::string text;
};

// Every option, in the order the values are checked.
[[nodiscard]] std::vector<OptionHelp> OptionsHelp();

// The options a list of shots may give for each shot, by name, in the
// order of the help: nose, diameter, weight, quality, density, material,
// shatter.
[[nodiscard]] std::span<const std::string_view> ShotColumnNames();

// A shot option found once by its name, for reading the cells of many
// rows under it: its place in ShotColumnNames().
struct ShotColumn {
  std::size_t index = 0;
};

// The shot option `name` (one of ShotColumnNames()); nothing for another.
[[nodiscard]] std::optional<ShotColumn> FindShotColumn(std::string_view name);

// Reads `text` as the value of the shot option `column` would be read on
// the command line, in `units`, and stores it in `values`; on a bad
// value, the fault as the command line words it after the option's
// name: "'-1' is out of range (accepted: pounds, greater than 0)".
[[nodiscard]] std::optional<std::string> SetShotValue(ShotColumn column, std::string_view text,
                                                      Units units, ShotValues& values);
// The same for the option named `column`; "is not a column of a shot"
// for a name not among ShotColumnNames().
[[nodiscard]] std::optional<std::string> SetShotValue(std::string_view column,
                                                      std::string_view text, Units units,
                                                      ShotValues& values);

// The words that end the message of a diameter refused as beyond the
// model's range in English units when the same number, read as
// millimetres, is inside it: "; did you mean --units metric?". Empty
// otherwise.
[[nodiscard]] std::string MetricHint(const nbl::InputError& error, Units units);
