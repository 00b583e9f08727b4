// The records of a CSV text as a list of shots is written (RFC 4180):
// cells split at commas, records at line ends (LF, CRLF or a lone CR), a
// cell that begins with a quote read to its closing quote, its doubled
// quotes as one and its commas and line ends its own. The list reader
// (shot_list.h) splits a whole list with it before it reads any row.
// The text is split in place, each cell's bytes moved to the front over
// its separators and quotes, so no second copy of the list is made; a
// record's cells are then told by their ends. Reads and changes only the
// text it is given; one splitter per thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CsvSplitter {
 public:
  // Requires: `text` outlives the splitter and changes only through it.
  explicit CsvSplitter(std::string& text) : text_(text) {}

  // The next record: where its first cell begins in the text, and the end
  // of each of its cells appended to `cellEnds` (CsvCellOf reads them
  // back); false at the end of the text, where there is no record. On a
  // fault (a quote inside a plain cell, text after a closing quote, a
  // quoted cell not closed), `fault` says what and splitting stops: the
  // record is the last, with the cells read before the fault. A record
  // of one empty cell is a blank line.
  bool Next(std::size_t& begin, std::vector<std::size_t>& cellEnds, std::string& fault);

  // The next record as Next finds it, its bytes left as they are: from
  // `begin` to `end` in the text, its line end not included, for
  // SplitCsvRecord to split apart later. Faults as Next's. Requires: a
  // text split by one of the two alone (Next moves the bytes it reads).
  bool NextExtent(std::size_t& begin, std::size_t& end, std::string& fault);

 private:
  // A cell without quotes, moved to the front; false on a quote in it.
  bool PlainCell(std::string& fault);
  bool QuotedCell(std::string& fault);
  // The same, reading the cell without moving it.
  bool SkipQuotedCell(std::string& fault);
  // Past a closing quote: whether the cell ends there (the text, a comma
  // or a line end follows); else the fault.
  bool ClosingQuoteEndsCell(std::string& fault) const;

  std::string& text_;
  std::size_t at_ = 0;       // the next byte to read
  std::size_t written_ = 0;  // where the next cell's bytes go; never past at_
};

// Cell `index` of a record whose first cell begins at `begin` and whose
// cells end at `ends` (those Next appended): each cell after the first
// begins one byte past the end of the one before. Requires: index <
// ends.size().
[[nodiscard]] inline std::string_view CsvCellOf(std::string_view text, std::size_t begin,
                                                std::span<const std::size_t> ends,
                                                std::size_t index) {
  const std::size_t from = index == 0 ? begin : ends[index - 1] + 1;
  return text.substr(from, ends[index] - from);
}

// Whether the record from `begin` to `end` of `text` (NextExtent's) is
// one empty cell: a blank line, or an empty cell quoted.
[[nodiscard]] inline bool BlankCsvRecord(std::string_view text, std::size_t begin,
                                         std::size_t end) {
  return begin == end || text.substr(begin, end - begin) == "\"\"";
}

// The cells of `record`, one record NextExtent found, as Next would split
// them: views into `record` itself when it holds no quote, else into
// `scratch`, which holds them split (its room, and that of `ends`, kept
// for the next record). The views live as long as both.
void SplitCsvRecord(std::string_view record, std::string& scratch, std::vector<std::size_t>& ends,
                    std::vector<std::string_view>& cells);
