#include "tables/shot_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "tables/command_line.h"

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

  // The next record's cells; false at the end of the stream. On a fault,
  // `fault` says what, and reading stops.
  bool Next(std::vector<std::string>& cells, std::string& fault) {
    cells.clear();
    if (!Fill()) return false;
    while (true) {
      std::string& cell = cells.emplace_back();
      if (Peek() == '"') {
        if (!QuotedCell(cell, fault)) return true;
      } else if (!PlainCell(cell, fault)) {
        return true;
      }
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
ListedShot ReadShot(std::size_t row, const Header& header, const std::vector<std::string>& cells,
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
      shot.name = cells[index];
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

constexpr std::string_view kAccepted =
    "accepted: a header row naming the columns, then one row per shot";

}  // namespace

ShotListRead ReadShotList(std::istream& in, Units units) {
  ShotListRead read;
  CsvRecords records(in);
  std::vector<std::string> cells;
  std::vector<std::string> rowFaults;
  std::string fault;
  std::optional<Header> header;
  std::size_t row = 0;
  std::size_t badRows = 0;
  std::size_t firstBlankRow = 0;  // of the blank lines before this row; 0: none
  while (records.Next(cells, fault)) {
    ++row;
    if (row == 1 && cells.front().starts_with(kByteOrderMark)) {
      cells.front().erase(0, kByteOrderMark.size());
    }
    const bool blank = cells.size() == 1 && cells.front().empty();
    if (!fault.empty()) {
      rowFaults.push_back("row " + std::to_string(row) + ": " + fault);
      AddBadRow(rowFaults, badRows, read.faults);
      break;
    }
    if (blank) {
      if (firstBlankRow == 0) firstBlankRow = row;
      continue;
    }
    if (firstBlankRow != 0) {
      rowFaults.push_back("row " + std::to_string(firstBlankRow) +
                          " is blank (accepted: blank lines only at the end)");
      AddBadRow(rowFaults, badRows, read.faults);
      firstBlankRow = 0;
    }
    if (!header) {
      header = ReadHeader(row, cells, read.faults);
      if (!header) break;
      read.list.named = header->nameAt.has_value();
      continue;
    }
    ListedShot shot = ReadShot(row, *header, cells, units, rowFaults);
    if (rowFaults.empty()) {
      read.list.shots.push_back(std::move(shot));
    } else {
      AddBadRow(rowFaults, badRows, read.faults);
    }
  }
  if (records.Broken()) {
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
  if (!read.faults.empty()) read.list.shots.clear();
  return read;
}
