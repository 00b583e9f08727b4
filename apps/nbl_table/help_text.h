// nbl-table's own texts: the help of --help, the line of --version and the
// usage hint after an error message. The options' facts come from the
// table library's command line (tables/command_line.h); this lays them out
// in lines of at most 79 characters.
#pragma once

#include <string>

// The usage text of --help: every option with its unit, limits and
// default, the columns, how numbers and missing values are written, the
// metric units and the exit statuses.
[[nodiscard]] std::string HelpText();

// The line of --version, with its line end.
[[nodiscard]] std::string VersionText();

// The line after an error message, with its line end.
[[nodiscard]] std::string UsageHint();
