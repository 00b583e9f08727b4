#include "tables/shot_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "tables/command_line.h"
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

// The records of a CSV stream, one at a time, read in chunks.
class CsvRecords {
 public:
  explicit CsvRecords(std::istream& in) : in_(in) {}

  // The next record's cells, appended to `text`, the end of each in
  // `cellEnds`; false at the end of the stream. On a fault, `fault` says
  // what, and reading stops.
  bool Next(std::string& text, std::vector<std::size_t>& cellEnds, std::string& fault) {
    if (!Fill()) return false;
    while (true) {
      const bool read = Peek() == '"' ? QuotedCell(text, fault) : PlainCell(text, fault);
      cellEnds.push_back(text.size());
      if (!read) return true;
      const int next = Take();
      if (next == ',') continue;
      if (next == '\r' && Peek() == '\n') Take();
      return true;  // a line end or the end of the stream
    }
  }

  // The stream failed for a reason other than its end.
  [[nodiscard]] bool Broken() const { return in_.bad(); }

 private:
  static constexpr int kEnd = -1;

  bool Fill() {
    if (at_ < size_) return true;
    if (!in_) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    size_ = static_cast<std::size_t>(in_.gcount());
    at_ = 0;
    return size_ > 0;
  }
  int Peek() { return Fill() ? static_cast<unsigned char>(buffer_[at_]) : kEnd; }
  int Take() {
    const int c = Peek();
    if (c != kEnd) ++at_;
    return c;
  }

  // A cell without quotes, taken a run of the buffer at a time.
  bool PlainCell(std::string& cell, std::string& fault) {
    while (Fill()) {
      const char* const start = buffer_.data() + at_;
      const char* const end = buffer_.data() + size_;
      const char* stop = start;
      while (stop < end && *stop != ',' && *stop != '\n' && *stop != '\r' && *stop != '"') {
        ++stop;
      }
      cell.append(start, stop);
      at_ += static_cast<std::size_t>(stop - start);
      if (stop == end) continue;
      if (*stop != '"') return true;
      fault = "a quote inside a cell that does not begin with one (accepted: a cell "
              "quoted whole, its quotes doubled)";
      return false;
    }
    return true;
  }

  bool QuotedCell(std::string& cell, std::string& fault) {
    Take();  // the opening quote
    while (true) {
      const int c = Take();
      if (c == kEnd) {
        fault = "a quoted cell is not closed (accepted: a closing quote)";
        return false;
      }
      if (c != '"') {
        cell += static_cast<char>(c);
        continue;
      }
      if (Peek() == '"') {
        cell += static_cast<char>(Take());
        continue;
      }
      const int after = Peek();
      if (after == kEnd || after == ',' || after == '\n' || after == '\r') return true;
      fault = "text after a quoted cell's closing quote (accepted: a comma or the line end)";
      return false;
    }
  }

  std::istream& in_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

// What the header row says: each cell's column, the name column's place.
struct Header {
  std::vector<std::string> columns;
  std::optional<std::size_t> nameAt;
};

std::optional<Header> ReadHeader(std::size_t row, const std::vector<std::string>& cells,
                                 std::vector<std::string>& faults) {
  const std::string where = "row " + std::to_string(row);
  const bool anyKnown = std::any_of(cells.begin(), cells.end(), IsKnownColumn);
  if (!anyKnown) {
    faults.push_back(where + " is not a header: " + Quoted(cells.front()) +
                     " is not a column (accepted: a first row naming the columns, among " +
                     KnownColumns() + ")");
    return std::nullopt;
  }
  Header header;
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
    header.columns.push_back(name);
  }
  if (!faults.empty()) return std::nullopt;
  return header;
}

// Reads one shot's row; its faults, one a line, each naming the row.
ListedShot ReadShot(std::size_t row, const Header& header, std::span<const std::string_view> cells,
                    Units units, std::vector<std::string>& faults) {
  ListedShot shot{.row = row, .name = {}, .values = {}};
  const auto where = [row] { return "row " + std::to_string(row); };
  if (cells.size() != header.columns.size()) {
    faults.push_back(where() + " has " + std::to_string(cells.size()) + " cells (accepted: " +
                     std::to_string(header.columns.size()) + ", one per column of the header)");
    return shot;
  }
  bool densityGiven = false;
  bool materialGiven = false;
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (header.nameAt == index) {
      shot.name = std::string(cells[index]);
      if (shot.name.size() > kLongestName) {
        faults.push_back(where() + ", name: is " + std::to_string(shot.name.size()) +
                         " bytes long (accepted: at most " + std::to_string(kLongestName) + ")");
      }
      continue;
    }
    if (cells[index].empty()) continue;
    densityGiven = densityGiven || header.columns[index] == "density";
    materialGiven = materialGiven || header.columns[index] == "material";
    if (const std::optional<std::string> fault =
            SetShotValue(header.columns[index], cells[index], units, shot.values)) {
      faults.push_back(where() + ", " + header.columns[index] + ": " + *fault);
    }
  }
  // Both give the plate's density: a row may give one of them.
  if (densityGiven && materialGiven) {
    faults.push_back(where() + ": density and material exclude each other (accepted: one of "
                     "them in a row)");
  }
  return shot;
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

// The bytes left to read in `in` when it can tell without reading or
// moving (a file, a string); nothing for a pipe or a terminal.
std::optional<std::size_t> BytesLeft(std::istream& in) {
  std::streambuf* const buffer = in.rdbuf();
  if (buffer == nullptr) return std::nullopt;
  const std::streamsize left = buffer->in_avail();
  if (left <= 0) return std::nullopt;
  return static_cast<std::size_t>(left);
}

constexpr std::string_view kAccepted =
    "accepted: a header row naming the columns, then one row per shot";

}  // namespace

ShotListRead ReadShotList(std::istream& in, Units units, const ShotCheck& check) {
  ShotListRead read;
  CsvRecords records(in);
  std::string fault;
  std::optional<Header> header;
  // What the records say, in order: a shot's row, its cells kept in
  // `cellText` (their ends in cellEnds), or a fault of the list found as
  // it is read (a blank row before the end, a record that cannot be
  // split). The rows' cells are read and checked afterwards, in batches
  // (on threads for a long list), and the faults listed in the rows'
  // order as reading them in turn would list them.
  struct Entry {
    std::size_t row = 0;
    std::size_t firstCell = 0;  // in cellEnds; with cellCount 0, a fault in `listFaults`
    std::size_t cellCount = 0;
  };
  std::vector<Entry> entries;
  std::string cellText;
  std::vector<std::size_t> cellEnds;
  std::vector<std::string> listFaults;
  std::size_t badRows = 0;
  // Before the header no row waits to be read: a fault is listed at once.
  const auto listFault = [&](std::size_t row, std::string line) {
    if (!header) {
      std::vector<std::string> lines{std::move(line)};
      AddBadRow(lines, badRows, read.faults);
      return;
    }
    entries.push_back({.row = row, .firstCell = listFaults.size(), .cellCount = 0});
    listFaults.push_back(std::move(line));
  };
  const auto cellAt = [&cellText, &cellEnds](std::size_t cell) {
    const std::size_t begin = cell == 0 ? 0 : cellEnds[cell - 1];
    return std::string_view(cellText).substr(begin, cellEnds[cell] - begin);
  };
  // Room for the whole list at once, when its size is known: each store
  // grown by doubling would copy itself into fresh pages, which cost as
  // much as the reading here. The cells' text is at most the list's
  // bytes; the rows and cells are reckoned from the first shot's row and
  // grow as usual past that.
  const std::optional<std::size_t> listBytes = BytesLeft(in);
  if (listBytes) cellText.reserve(*listBytes);
  bool reserved = !listBytes;
  std::size_t row = 0;
  std::size_t firstBlankRow = 0;  // of the blank lines before this row; 0: none
  while (true) {
    const std::size_t textStart = cellText.size();
    const std::size_t firstCell = cellEnds.size();
    if (!records.Next(cellText, cellEnds, fault)) break;
    // Drops the record's cells from the store: a row that is not a shot.
    const auto drop = [&] {
      cellText.resize(textStart);
      cellEnds.resize(firstCell);
    };
    ++row;
    if (row == 1 && cellAt(firstCell).starts_with(kByteOrderMark)) {
      cellText.erase(textStart, kByteOrderMark.size());
      cellEnds[firstCell] -= kByteOrderMark.size();
      for (std::size_t cell = firstCell + 1; cell < cellEnds.size(); ++cell) {
        cellEnds[cell] -= kByteOrderMark.size();
      }
    }
    const std::size_t cellCount = cellEnds.size() - firstCell;
    const bool blank = cellCount == 1 && cellAt(firstCell).empty();
    if (!fault.empty()) {
      drop();
      listFault(row, "row " + std::to_string(row) + ": " + fault);
      break;
    }
    if (blank) {
      drop();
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
      std::vector<std::string> cells;
      for (std::size_t cell = firstCell; cell < cellEnds.size(); ++cell) {
        cells.emplace_back(cellAt(cell));
      }
      drop();
      header = ReadHeader(row, cells, read.faults);
      if (!header) break;
      read.list.named = header->nameAt.has_value();
      continue;
    }
    if (!reserved) {
      // The row's bytes: its cells' text and a separator after each.
      const std::size_t rowBytes = cellText.size() - textStart + cellCount;
      const std::size_t rows = *listBytes / rowBytes + 1;
      entries.reserve(rows);
      cellEnds.reserve(rows * cellCount);
      reserved = true;
    }
    entries.push_back({.row = row, .firstCell = firstCell, .cellCount = cellCount});
  }
  const bool broken = records.Broken();

  // Each row read into its shot. Its faults, and the whole shot's, are
  // rare: each goes into the batch's text as a record (kind, entry,
  // length, then the line), which the batches' texts keep in order.
  std::vector<ListedShot> shots(entries.size());
  const auto record = [](OutputText& text, char kind, std::size_t index, std::string_view line) {
    text << std::string(1, kind) << std::to_string(index) << ' ' << std::to_string(line.size())
         << '\n' << line;
  };
  const MakePieces readRows = [&](std::size_t first, std::size_t end,
                                  OutputText& text) -> std::optional<nbl::InputError> {
    std::vector<std::string_view> rowCells;
    std::vector<std::string> rowFaults;
    for (std::size_t index = first; index < end; ++index) {
      const Entry& entry = entries[index];
      if (entry.cellCount == 0) continue;
      rowCells.clear();
      for (std::size_t cell = entry.firstCell; cell < entry.firstCell + entry.cellCount; ++cell) {
        rowCells.push_back(cellAt(cell));
      }
      rowFaults.clear();
      shots[index] = ReadShot(entry.row, *header, rowCells, units, rowFaults);
      for (const std::string& line : rowFaults) record(text, 'r', index, line);
      if (check && rowFaults.empty()) {
        if (const std::optional<std::string> line = check(shots[index])) {
          record(text, 's', index, *line);
        }
      }
    }
    return std::nullopt;
  };
  OutputText recordText(nullptr);
  // A row checked is a shot prepared.
  const std::size_t workPerShot = check ? 1 + kRowsPerShotPrepared : 1;
  if (header && !broken) {
    (void)WritePiecesInOrder(entries.size(), 1, readRows, recordText, 1, workPerShot);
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
  for (std::size_t index = 0; index < entries.size() && !broken; ++index) {
    std::vector<std::string> lines;
    if (entries[index].cellCount == 0) {
      lines.push_back(std::move(listFaults[entries[index].firstCell]));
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
  // Every entry a shot read well: the list (with a fault, it is not kept).
  if (read.faults.empty()) read.list.shots = std::move(shots);
  if (broken) {
    read.faults = {"cannot be read (" + std::string(kAccepted) + ")"};
  } else if (!header && read.faults.empty()) {
    read.faults = {"is empty (" + std::string(kAccepted) + ")"};
  } else if (header && read.list.shots.empty() && read.faults.empty()) {
    read.faults = {"has a header but no shots (" + std::string(kAccepted) + ")"};
  }
  if (badRows > kMostBadRowsListed) {
    read.faults.push_back(std::to_string(badRows - kMostBadRowsListed) +
                          " more bad rows not listed");
  }
  if (!read.faults.empty()) {
    read.list.shots.clear();
    read.shotFaults.clear();
  }
  return read;
}
