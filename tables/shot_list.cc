#include "tables/shot_list.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "tables/command_line.h"
#include "tables/csv_records.h"
#include "tables/ordered_output.h"
#include "tables/output_text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNameColumn = "name";
// The longest name a shot may have, in bytes.
constexpr std::size_t kLongestName = 200;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "name, nose, diameter, weight, quality, density, material or shatter".
std::string KnownColumns() {
  std::string text(kNameColumn);
  const std::span<const std::string_view> names = ShotColumnNames();
  for (std::size_t index = 0; index < names.size(); ++index) {
    text += (index + 1 < names.size() ? ", " : " or ") + std::string(names[index]);
  }
  return text;
}

bool IsKnownColumn(std::string_view name) {
  const std::span<const std::string_view> names = ShotColumnNames();
  return name == kNameColumn || std::find(names.begin(), names.end(), name) != names.end();
}

// The bytes left to read in `in` when it can tell without reading or
// moving (a file, a string); nothing for a pipe or a terminal.
std::optional<std::size_t> BytesLeft(std::istream& in) {
  std::streambuf* const buffer = in.rdbuf();
  if (buffer == nullptr) return std::nullopt;
  const std::streamsize left = buffer->in_avail();
  if (left <= 0) return std::nullopt;
  return static_cast<std::size_t>(left);
}

// The whole of `in`, and whether it failed for a reason other than its
// end. A file (or a string) is read at once into room of its size; a
// pipe a chunk at a time.
std::string ReadWhole(std::istream& in, bool& broken) {
  constexpr std::size_t kChunkBytes = 1 << 16;
  std::string text;
  std::size_t chunk = std::max(kChunkBytes, BytesLeft(in).value_or(0) + 1);
  while (in) {
    const std::size_t size = text.size();
    text.resize(size + chunk);
    in.read(text.data() + size, static_cast<std::streamsize>(chunk));
    text.resize(size + static_cast<std::size_t>(in.gcount()));
    chunk = kChunkBytes;
  }
  broken = in.bad();
  return text;
}

std::optional<ShotListColumns> ReadHeader(std::size_t row, const std::vector<std::string>& cells,
                                          std::vector<std::string>& faults) {
  const std::string where = "row " + std::to_string(row);
  const bool anyKnown = std::any_of(cells.begin(), cells.end(), IsKnownColumn);
  if (!anyKnown) {
    faults.push_back(where + " is not a header: " + Quoted(cells.front()) +
                     " is not a column (accepted: a first row naming the columns, among " +
                     KnownColumns() + ")");
    return std::nullopt;
  }
  ShotListColumns header;
  for (std::size_t index = 0; index < cells.size(); ++index) {
    const std::string& name = cells[index];
    if (!IsKnownColumn(name)) {
      faults.push_back(where + ": column " + Quoted(name) + " is not known (accepted: " +
                       KnownColumns() + ")");
    } else if (std::find(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(index),
                         name) != cells.begin() + static_cast<std::ptrdiff_t>(index)) {
      faults.push_back(where + ": column " + Quoted(name) + " is named twice (accepted: each once)");
    }
    if (name == kNameColumn) header.nameAt = index;
    if (name == "density") header.densityAt = index;
    if (name == "material") header.materialAt = index;
    header.names.push_back(name);
    header.shot.push_back(FindShotColumn(name));
  }
  if (!faults.empty()) return std::nullopt;
  return header;
}

// Reads one shot's row; its faults, one a line, each naming the row.
ListedShot ReadShot(std::size_t row, const ShotListColumns& columns,
                    std::span<const std::string_view> cells, Units units,
                    std::vector<std::string>& faults) {
  ListedShot shot{.row = row, .name = {}, .values = {}};
  const auto where = [row] { return "row " + std::to_string(row); };
  if (cells.size() != columns.names.size()) {
    faults.push_back(where() + " has " + std::to_string(cells.size()) + " cells (accepted: " +
                     std::to_string(columns.names.size()) + ", one per column of the header)");
    return shot;
  }
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (columns.nameAt == index) {
      shot.name = std::string(cells[index]);
      if (shot.name.size() > kLongestName) {
        faults.push_back(where() + ", name: is " + std::to_string(shot.name.size()) +
                         " bytes long (accepted: at most " + std::to_string(kLongestName) + ")");
      }
      continue;
    }
    if (cells[index].empty()) continue;
    if (const std::optional<std::string> fault =
            SetShotValue(*columns.shot[index], cells[index], units, shot.values)) {
      faults.push_back(where() + ", " + columns.names[index] + ": " + *fault);
    }
  }
  // Both give the plate's density: a row may give one of them.
  const auto given = [&cells](std::optional<std::size_t> at) { return at && !cells[*at].empty(); };
  if (given(columns.densityAt) && given(columns.materialAt)) {
    faults.push_back(where() + ": density and material exclude each other (accepted: one of "
                     "them in a row)");
  }
  return shot;
}

// The shot of the record at `place` in the list's `text`, split and read
// in `room`; its faults in room.faults.
ListedShot ReadPlace(std::string_view text, const ShotRows::Place& place,
                     const ShotListColumns& columns, Units units, ShotRowRoom& room) {
  SplitCsvRecord(text.substr(place.begin, place.end - place.begin), room.text, room.cellEnds,
                 room.cells);
  room.faults.clear();
  return ReadShot(place.row, columns, room.cells, units, room.faults);
}

// Counts a bad row, listing its faults while fewer than the most listed.
void AddBadRow(std::vector<std::string>& rowFaults, std::size_t& badRows,
               std::vector<std::string>& faults) {
  if (rowFaults.empty()) return;
  if (++badRows <= kMostBadRowsListed) {
    faults.insert(faults.end(), rowFaults.begin(), rowFaults.end());
  }
  rowFaults.clear();
}

constexpr std::string_view kAccepted =
    "accepted: a header row naming the columns, then one row per shot";

// Reads and checks the list, keeping its rows in `read` and, when `kept`
// is given, its shots there.
ShotRowsRead ReadList(std::istream& in, Units units, const ShotCheck& check,
                      std::vector<ListedShot>* kept, const ShotsAhead* ahead,
                      PieceWorkers* workers) {
  ShotRowsRead read;
  std::string fault;
  std::optional<ShotListColumns> header;
  // What the records say, in order: a shot's row, where its record lies
  // in `listText` (the whole list), or a fault of the list found as it is
  // read (a blank row before the end, a record that cannot be split).
  // The rows are split into cells, read and checked afterwards, in
  // batches (on threads for a long list), and the faults listed in the
  // rows' order as reading them in turn would list them.
  // An entry's begin is kListFault for a fault, the one at its end in
  // `listFaults`.
  using Entry = ShotRows::Place;
  constexpr std::size_t kListFault = std::numeric_limits<std::size_t>::max();
  std::vector<Entry> entries;
  std::vector<std::string> listFaults;
  std::size_t badRows = 0;
  // Before the header no row waits to be read: a fault is listed at once.
  const auto listFault = [&](std::size_t row, std::string line) {
    if (!header) {
      std::vector<std::string> lines{std::move(line)};
      AddBadRow(lines, badRows, read.faults);
      return;
    }
    entries.push_back({.row = row, .begin = kListFault, .end = listFaults.size()});
    listFaults.push_back(std::move(line));
  };
  bool broken = false;
  std::string listText = ReadWhole(in, broken);
  const auto recordAt = [&listText](std::size_t begin, std::size_t end) {
    return std::string_view(listText).substr(begin, end - begin);
  };
  CsvSplitter records(listText);
  // Room for the rows at once, reckoned from the first shot's row: a store
  // grown by doubling would copy itself into fresh pages, which cost as
  // much as the finding of the rows here. Past that it grows as usual.
  bool reserved = false;
  std::size_t row = 0;
  std::size_t firstBlankRow = 0;  // of the blank lines before this row; 0: none
  std::string scratch;
  std::vector<std::size_t> cellEnds;
  std::vector<std::string_view> cells;
  while (true) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!records.NextExtent(begin, end, fault)) break;
    ++row;
    if (!fault.empty()) {
      listFault(row, "row " + std::to_string(row) + ": " + fault);
      break;
    }
    // Up to the header, each row is split here: the header's cells are
    // read at once, and a byte-order mark is dropped from the first row's
    // first cell.
    bool blank = BlankCsvRecord(listText, begin, end);
    if (!header) {
      SplitCsvRecord(recordAt(begin, end), scratch, cellEnds, cells);
      if (row == 1 && cells.front().starts_with(kByteOrderMark)) {
        cells.front().remove_prefix(kByteOrderMark.size());
      }
      blank = cells.size() == 1 && cells.front().empty();
    }
    if (blank) {
      if (firstBlankRow == 0) firstBlankRow = row;
      continue;
    }
    if (firstBlankRow != 0) {
      listFault(firstBlankRow,
                "row " + std::to_string(firstBlankRow) +
                    " is blank (accepted: blank lines only at the end)");
      firstBlankRow = 0;
    }
    if (!header) {
      header = ReadHeader(row, std::vector<std::string>(cells.begin(), cells.end()), read.faults);
      if (!header) break;
      read.rows.named = header->nameAt.has_value();
      continue;
    }
    if (!reserved) {
      entries.reserve(listText.size() / (end - begin + 1) + 1);
      reserved = true;
    }
    entries.push_back({.row = row, .begin = begin, .end = end});
  }

  // Each row split and read into its shot. Its faults, and the whole
  // shot's, are rare: each goes into the batch's text as a record (kind,
  // entry, length, then the line), which the batches' texts keep in
  // order.
  std::vector<ListedShot> shots(kept != nullptr ? entries.size() : 0);
  // The output made ahead, batch by batch in the order made, and its
  // bytes in all.
  const ShotListShape shape{.named = read.rows.named, .shotCount = entries.size()};
  std::mutex aheadMutex;
  std::vector<MadeAhead> madeAhead;
  std::atomic<std::size_t> aheadBytes = 0;
  const bool makeAhead = ahead != nullptr && ahead->make && kept == nullptr;
  const auto record = [](OutputText& text, char kind, std::size_t index, std::string_view line) {
    text << std::string(1, kind) << std::to_string(index) << ' ' << std::to_string(line.size())
         << '\n' << line;
  };
  const MakePieces readRows = [&](std::size_t first, std::size_t end,
                                  OutputText& text) -> std::optional<nbl::InputError> {
    ShotRowRoom room;
    ListedShot unkept;
    // With output made ahead, the batch's shots are kept while every row
    // is read well, and then checked as their output is made: preparing
    // a shot checks it as the check does. A fault of a row, or a list's
    // fault, among them, or output that cannot be made, ends that: the
    // shots kept are then checked one by one, in order, as without it.
    bool aheadOfBatch =
        makeAhead && aheadBytes.load(std::memory_order_relaxed) < ahead->mostBytes;
    std::vector<ListedShot> batch;  // shots first .. first + size - 1
    if (aheadOfBatch) batch.reserve(end - first);
    const auto checkBatch = [&] {
      for (std::size_t at = 0; at < batch.size() && check; ++at) {
        if (const std::optional<std::string> line = check(batch[at])) {
          record(text, 's', first + at, *line);
        }
      }
      batch.clear();
      aheadOfBatch = false;
    };
    for (std::size_t index = first; index < end; ++index) {
      const Entry& entry = entries[index];
      if (entry.begin == kListFault) {
        if (aheadOfBatch) checkBatch();
        continue;
      }
      ListedShot& shot =
          kept != nullptr ? shots[index] : aheadOfBatch ? batch.emplace_back() : unkept;
      shot = ReadPlace(listText, entry, *header, units, room);
      if (aheadOfBatch) {
        if (room.faults.empty()) continue;
        batch.pop_back();
        checkBatch();
      }
      for (const std::string& line : room.faults) record(text, 'r', index, line);
      if (check && room.faults.empty()) {
        if (const std::optional<std::string> line = check(shot)) {
          record(text, 's', index, *line);
        }
      }
    }
    if (aheadOfBatch) {
      MadeAhead made{.first = first, .end = end, .text = {}};
      OutputText madeText(nullptr);
      if (ahead->make(first, batch, shape, madeText, *made.note)) {
        made.text = madeText.Text();
        aheadBytes.fetch_add(made.text.size(), std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(aheadMutex);
        madeAhead.push_back(std::move(made));
      } else {
        checkBatch();
      }
    }
    return std::nullopt;
  };
  OutputText recordText(nullptr);
  // A row checked is a shot prepared.
  const std::size_t workPerShot = makeAhead ? 1 + ahead->workPerShot
                                  : check   ? 1 + kRowsPerShotPrepared
                                            : 1;
  if (header && !broken) {
    (void)WritePiecesInOrder(entries.size(), 1, readRows, recordText, 1, workPerShot, workers);
  }

  // The records back, in the entries' order.
  struct FaultRecord {
    char kind = 'r';
    std::size_t index = 0;
    std::string line;
  };
  std::vector<FaultRecord> faultRecords;
  const std::string recorded = recordText.Text();
  // The digits at `at` as a number, `at` moved past them and the one
  // character after them.
  const auto number = [&recorded](std::size_t& at) {
    std::size_t value = 0;
    for (; recorded[at] >= '0' && recorded[at] <= '9'; ++at) {
      value = value * 10 + static_cast<std::size_t>(recorded[at] - '0');
    }
    ++at;
    return value;
  };
  for (std::size_t at = 0; at < recorded.size();) {
    FaultRecord& line = faultRecords.emplace_back();
    line.kind = recorded[at++];
    line.index = number(at);
    const std::size_t length = number(at);
    line.line = recorded.substr(at, length);
    at += length;
  }

  std::size_t next = 0;  // in faultRecords
  // Without a fault anywhere (most lists) there is nothing to go through.
  const bool anyFault = !listFaults.empty() || !faultRecords.empty();
  for (std::size_t index = 0; index < entries.size() && !broken && anyFault; ++index) {
    std::vector<std::string> lines;
    if (entries[index].begin == kListFault) {
      lines.push_back(std::move(listFaults[entries[index].end]));
    }
    for (; next < faultRecords.size() && faultRecords[next].index == index; ++next) {
      if (faultRecords[next].kind == 'r') {
        lines.push_back(std::move(faultRecords[next].line));
      } else if (read.shotFaults.size() < kMostBadRowsListed) {
        read.shotFaults.push_back(std::move(faultRecords[next].line));
      }
    }
    AddBadRow(lines, badRows, read.faults);
  }
  // Every entry a shot read well: the list (with a fault, it is not kept),
  // and the output made ahead from its first shot on, while it follows on.
  if (read.faults.empty()) {
    std::sort(madeAhead.begin(), madeAhead.end(),
              [](const MadeAhead& a, const MadeAhead& b) { return a.first < b.first; });
    for (MadeAhead& made : madeAhead) {
      if (made.first != (read.ahead.empty() ? 0 : read.ahead.back().end)) break;
      read.ahead.push_back(std::move(made));
    }
    if (kept != nullptr) *kept = std::move(shots);
    read.rows.text = std::move(listText);
    read.rows.places = std::move(entries);
    if (header) read.rows.columns = std::move(*header);
    read.rows.units = units;
  }
  if (broken) {
    read.faults = {"cannot be read (" + std::string(kAccepted) + ")"};
  } else if (!header && read.faults.empty()) {
    read.faults = {"is empty (" + std::string(kAccepted) + ")"};
  } else if (header && read.rows.places.empty() && read.faults.empty()) {
    read.faults = {"has a header but no shots (" + std::string(kAccepted) + ")"};
  }
  if (badRows > kMostBadRowsListed) {
    read.faults.push_back(std::to_string(badRows - kMostBadRowsListed) +
                          " more bad rows not listed");
  }
  if (!read.faults.empty()) {
    if (kept != nullptr) kept->clear();
    read.rows = {};
    read.shotFaults.clear();
  }
  if (!read.faults.empty() || !read.shotFaults.empty()) read.ahead.clear();
  return read;
}

}  // namespace

ShotListRead ReadShotList(std::istream& in, Units units, const ShotCheck& check) {
  std::vector<ListedShot> shots;
  ShotRowsRead rows = ReadList(in, units, check, &shots, nullptr, nullptr);
  return {.list = {.named = rows.rows.named, .shots = std::move(shots)},
          .faults = std::move(rows.faults),
          .shotFaults = std::move(rows.shotFaults)};
}

ShotRowsRead ReadShotRows(std::istream& in, Units units, const ShotCheck& check,
                          const ShotsAhead* ahead, PieceWorkers* workers) {
  return ReadList(in, units, check, nullptr, ahead, workers);
}

void ReadShotAgain(const ShotRows& rows, std::size_t index, ListedShot& shot, ShotRowRoom& room) {
  shot = ReadPlace(rows.text, rows.places[index], rows.columns, rows.units, room);
}
