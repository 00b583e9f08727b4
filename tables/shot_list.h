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
#include <string_view>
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

// A list read and checked whole whose shots are not kept: each is read
// again from the list's text when it is wanted (ReadShotAgain), so that
// no more than the list's text and the places of its rows are held.
struct ShotRows {
  struct Place {
    std::size_t row = 0;    // in the list, the header being row 1
    std::size_t begin = 0;  // the row's record in `text`, its line end not included
    std::size_t end = 0;
  };
  bool named = false;  // the list has a name column
  std::string text;    // the whole list
  std::vector<Place> places;  // one per shot, in order
  std::vector<std::string> columns;  // the header's, in order
  std::optional<std::size_t> nameAt;  // the name column's place
  Units units = Units::kEnglish;
};

struct ShotRowsRead {
  ShotRows rows;
  std::vector<std::string> faults;      // as ShotListRead's
  std::vector<std::string> shotFaults;  // as ShotListRead's
};

// Reads and checks the list as ReadShotList does, with the same faults,
// keeping its rows rather than its shots.
[[nodiscard]] ShotRowsRead ReadShotRows(std::istream& in, Units units,
                                        const ShotCheck& check = {});

// The room a shot is read again in, kept from one shot to the next.
struct ShotRowRoom {
  std::string text;
  std::vector<std::size_t> cellEnds;
  std::vector<std::string_view> cells;
  std::vector<std::string> faults;
};

// The shot at `index` of `rows`, read again into `shot`, as ReadShotList
// reads it. Requires: index < rows.places.size().
void ReadShotAgain(const ShotRows& rows, std::size_t index, ListedShot& shot, ShotRowRoom& room);
