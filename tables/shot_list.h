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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/command_line.h"
#include "tables/data_note.h"
#include "tables/ordered_output.h"
#include "tables/output_text.h"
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

// What the list is, told to a maker of output ahead of the writing.
struct ShotListShape {
  bool named = false;         // the list has a name column
  std::size_t shotCount = 0;  // if every row is a shot
};

// The output of shots first .. end - 1 of a list (their indices among its
// shots), made while the list is read, with the note of their data.
struct MadeAhead {
  std::size_t first = 0;
  std::size_t end = 0;
  std::string text;
  std::unique_ptr<DataNote> note = std::make_unique<DataNote>();
};

// Output made ahead of the writing, as the list is read: every row must
// be checked before a byte is written, and making a shot's output checks
// it, so a batch whose rows are read well has its output made at once and
// held, rather than its shots read and prepared a second time when the
// writing comes. `make` makes the output of `shots` (shots first .. first
// + size - 1 of the list) into `text`, its note into `note`; false when
// it made none. It must refuse (false) every batch holding a shot that
// the check refuses: a batch it makes is not checked again, and one it
// refuses is. Called from several threads at once, for different
// batches. At most about `mostBytes` are held in all: past them, the rest
// is made when it is written.
struct ShotsAhead {
  std::function<bool(std::size_t first, std::span<const ListedShot> shots,
                     const ShotListShape& shape, OutputText& text, DataNote& note)>
      make;
  std::size_t mostBytes = 0;
  // What checking and making a shot's output costs, in rows of a table
  // (see WritePiecesInOrder), beside reading it.
  std::size_t workPerShot = 0;
};

// The columns a list's header names, found once for all its rows.
struct ShotListColumns {
  std::vector<std::string> names;               // in order, as the header names them
  std::vector<std::optional<ShotColumn>> shot;  // each one's shot option; none for `name`
  std::optional<std::size_t> nameAt;            // the places of the name,
  std::optional<std::size_t> densityAt;         // density and material columns
  std::optional<std::size_t> materialAt;
};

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
  ShotListColumns columns;
  Units units = Units::kEnglish;
};

struct ShotRowsRead {
  ShotRows rows;
  std::vector<std::string> faults;      // as ShotListRead's
  std::vector<std::string> shotFaults;  // as ShotListRead's
  // When the list is good, and `ahead` was given: the output made of its
  // first shots, in order, each batch starting where the one before it
  // ends, the first at shot 0; empty when none was made.
  std::vector<MadeAhead> ahead;
};

// Reads and checks the list as ReadShotList does, with the same faults,
// keeping its rows rather than its shots; with `ahead`, makes output of
// the shots ahead of the writing as it reads them; with `workers`, reads
// and makes on them.
[[nodiscard]] ShotRowsRead ReadShotRows(std::istream& in, Units units,
                                        const ShotCheck& check = {},
                                        const ShotsAhead* ahead = nullptr,
                                        PieceWorkers* workers = nullptr);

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
