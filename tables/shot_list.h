// A list of shots, as nbl-table --shots reads it (and the page and the
// Python module may): CSV (RFC 4180; quoted cells, CRLF or LF line ends,
// a UTF-8 byte-order mark and blank lines at the end accepted) whose
// header row names its columns among `name` (the shot's label) and the
// options nose, diameter, weight, quality, density, material and
// shatter, in any order. Each further row is a shot; it may give its
// plate's density or its material, not both. A cell is read as the command line
// reads that option's value, in the units given; an empty cell, or a
// column the list lacks, leaves the value to the command line (or the
// default). Every row is read before anything is answered, and every bad
// row is reported. Reads only the stream it is given.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "tables/thickness_tables.h"
#include "tables/units.h"

struct ListedShot {
  std::size_t row = 0;  // in the list, the header being row 1
  std::string name;     // as given; empty without one
  ShotValues values;    // in the model's units
};

struct ShotList {
  bool named = false;  // the list has a name column
  std::vector<ListedShot> shots;
};

// At most this many bad rows are listed; a last line counts the rest.
inline constexpr std::size_t kMostBadRowsListed = 20;

struct ShotListRead {
  ShotList list;
  // Empty when the list is good; otherwise one line each, no line end:
  // "row 3, weight: '-1' is out of range (accepted: pounds, greater than
  // 0)", or what is wrong with the list as a whole (empty, no header, a
  // column not known, a stream that cannot be read).
  std::vector<std::string> faults;
  // When every row is read well: the faults the check gave the shots, in
  // the rows' order, at most kMostBadRowsListed of them.
  std::vector<std::string> shotFaults;
};

// A check of a whole shot read well (its values together, with the
// command line's): its fault line, or nothing. Called from several
// threads at once, for different shots.
using ShotCheck = std::function<std::optional<std::string>(const ListedShot&)>;

// Reads the list, then reads and checks its rows (and each shot with
// `check`, when given) in batches, on threads for a long list.
[[nodiscard]] ShotListRead ReadShotList(std::istream& in, Units units,
                                        const ShotCheck& check = {});
