// The splitter of a CSV text, splitting a whole text or finding its
// records to split them apart later, against a plain reading of the same
// rules a byte at a time: the same records, cells and faults for tricky texts
// (quotes, doubled quotes, quoted commas and line ends, CRLF and lone CR,
// blank lines, a missing last line end, cells longer than the block the
// splitter searches at once) and for many random ones.
#include "tables/csv_records.h"

#include <cstddef>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Split {
  std::vector<std::vector<std::string>> records;
  std::string fault;  // of the last record; empty when none

  bool operator==(const Split&) const = default;
};

std::string Shown(const Split& split) {
  std::string text;
  for (const std::vector<std::string>& record : split.records) {
    text += "[";
    for (const std::string& cell : record) text += "<" + cell + ">";
    text += "]";
  }
  return text + (split.fault.empty() ? "" : " fault: " + split.fault);
}

// The rules read one byte at a time: a cell that begins with a quote runs
// to its closing quote, a doubled quote being one; a plain cell runs to a
// comma or a line end, and holds no quote; LF, CRLF and CR end a record.
Split ReferenceSplit(const std::string& text) {
  Split split;
  std::size_t at = 0;
  const auto peek = [&] { return at < text.size() ? text[at] : '\0'; };
  while (at < text.size()) {
    std::vector<std::string>& record = split.records.emplace_back();
    while (true) {
      std::string cell;
      if (peek() == '"') {
        ++at;
        while (true) {
          if (at == text.size()) {
            split.fault = "a quoted cell is not closed (accepted: a closing quote)";
            break;
          }
          const char c = text[at++];
          if (c != '"') {
            cell += c;
          } else if (at < text.size() && text[at] == '"') {
            cell += '"';
            ++at;
          } else if (at == text.size() || peek() == ',' || peek() == '\n' || peek() == '\r') {
            break;
          } else {
            split.fault =
                "text after a quoted cell's closing quote (accepted: a comma or the line end)";
            break;
          }
        }
      } else {
        while (at < text.size() && peek() != ',' && peek() != '\n' && peek() != '\r' &&
               peek() != '"') {
          cell += text[at++];
        }
        if (peek() == '"' && at < text.size()) {
          split.fault =
              "a quote inside a cell that does not begin with one (accepted: a cell quoted "
              "whole, its quotes doubled)";
        }
      }
      record.push_back(cell);
      if (!split.fault.empty()) return split;
      if (at == text.size()) return split;
      const char separator = text[at++];
      if (separator == ',') continue;
      if (separator == '\r' && peek() == '\n' && at < text.size()) ++at;
      break;
    }
  }
  return split;
}

Split SplitterSplit(std::string text) {
  Split split;
  CsvSplitter splitter(text);
  std::vector<std::size_t> ends;
  std::size_t begin = 0;
  while (true) {
    const std::size_t first = ends.size();
    if (!splitter.Next(begin, ends, split.fault)) break;
    std::vector<std::string>& record = split.records.emplace_back();
    const std::span<const std::size_t> recordEnds = std::span(ends).subspan(first);
    for (std::size_t cell = 0; cell < recordEnds.size(); ++cell) {
      record.emplace_back(CsvCellOf(text, begin, recordEnds, cell));
    }
    if (!split.fault.empty()) break;
  }
  return split;
}

// The records found by NextExtent, each split apart by SplitCsvRecord.
// Requires of each that BlankCsvRecord says it is one empty cell exactly
// when it is.
Split ExtentSplit(std::string text) {
  Split split;
  CsvSplitter splitter(text);
  std::string scratch;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> cells;
  std::size_t begin = 0;
  std::size_t end = 0;
  while (splitter.NextExtent(begin, end, split.fault)) {
    const std::string_view record = std::string_view(text).substr(begin, end - begin);
    if (!split.fault.empty()) {
      // The cells before the fault are not read: the reference's are kept.
      split.records.emplace_back();
      break;
    }
    SplitCsvRecord(record, scratch, ends, cells);
    split.records.emplace_back(cells.begin(), cells.end());
    const bool blank = cells.size() == 1 && cells.front().empty();
    EXPECT_EQ(BlankCsvRecord(text, begin, end), blank) << "record '" << record << "'";
  }
  return split;
}

// The reference's split with the cells of a faulty last record left out.
Split WithoutFaultyCells(Split split) {
  if (!split.fault.empty()) split.records.back().clear();
  return split;
}

TEST(CsvSplitter, SplitsTrickyTextsAsTheRulesReadOneByteAtATime) {
  const std::string longCell(40, 'x');
  const struct {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> records;  // none given: only the reference's
  } cases[] = {
      {"empty", "", {}},
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"no last line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"lone cr", "a,b\rc\r", {{"a", "b"}, {"c"}}},
      {"blank lines at the end", "a\n\n\r\n", {{"a"}, {""}, {""}}},
      {"empty cells", ",a,,\n,", {{"", "a", "", ""}, {"", ""}}},
      {"quoted", "\"a\",\"\"\n", {{"a", ""}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
      {"quoted comma and line ends", "\"a,b\",\"c\nd\r\ne\"\nf", {{"a,b", "c\nd\r\ne"}, {"f"}}},
      {"quoted, then crlf", "\"a\"\r\n\"b\"", {{"a"}, {"b"}}},
      {"a byte-order mark kept", "\xEF\xBB\xBFname,x\n", {{"\xEF\xBB\xBFname", "x"}}},
      {"long cells", longCell + "," + longCell + "\r\n\"" + longCell + "\"\"" + longCell + "\"\n",
       {{longCell, longCell}, {longCell + "\"" + longCell}}},
      {"a stop in each place of a block", "0123456789abcdef,0123456789abcde\n0123456789abcdef\n",
       {{"0123456789abcdef", "0123456789abcde"}, {"0123456789abcdef"}}},
      {"quote inside a plain cell", "a,b\"c\nd", {}},
      {"quote at the end of a long plain cell", "a\n" + longCell + "\"", {}},
      {"text after a closing quote", "\"a\"b,c\n", {}},
      {"quoted cell not closed", "a\n\"b,c\nd", {}},
      {"a lone quote at the end", "a,\"", {}},
  };
  for (const auto& c : cases) {
    const Split expected = ReferenceSplit(c.text);
    if (!c.records.empty()) {
      ASSERT_EQ(expected.records, c.records) << c.name << ": " << Shown(expected);
    }
    EXPECT_EQ(SplitterSplit(c.text), expected)
        << c.name << ": " << Shown(SplitterSplit(c.text)) << " against " << Shown(expected);
    EXPECT_EQ(ExtentSplit(c.text), WithoutFaultyCells(expected))
        << c.name << ": " << Shown(ExtentSplit(c.text)) << " against " << Shown(expected);
  }
  EXPECT_FALSE(ReferenceSplit("a,b\"c\nd").fault.empty());
  EXPECT_FALSE(ReferenceSplit("\"a\"b,c\n").fault.empty());
  EXPECT_FALSE(ReferenceSplit("a\n\"b,c\nd").fault.empty());
}

// Texts of the bytes that matter and long runs of the ones that do not,
// so that stops fall in every place of a block and cells are moved over
// separators and quotes of every kind before them.
TEST(CsvSplitter, SplitsRandomTextsAsTheRulesReadOneByteAtATime) {
  // The quotes last: half the texts are made without them, so that most
  // of those split whole rather than stop at a fault.
  const std::string pieces[] = {",", "\n", "\r", "\r\n", "a", "bc", "0123456789abcdefghij",
                                "\xEF\xBB\xBF", "\"", "\"\""};
  constexpr std::size_t kWithoutQuotes = std::size(pieces) - 2;
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> length(0, 60);
  for (int trial = 0; trial < 20000; ++trial) {
    std::uniform_int_distribution<std::size_t> piece(
        0, (trial % 2 == 0 ? kWithoutQuotes : std::size(pieces)) - 1);
    std::string text;
    for (int count = length(random); count > 0; --count) text += pieces[piece(random)];
    const Split expected = ReferenceSplit(text);
    ASSERT_EQ(SplitterSplit(text), expected)
        << "text: '" << text << "': " << Shown(SplitterSplit(text)) << " against "
        << Shown(expected);
    ASSERT_EQ(ExtentSplit(text), WithoutFaultyCells(expected))
        << "text: '" << text << "': " << Shown(ExtentSplit(text)) << " against "
        << Shown(expected);
  }
}

}  // namespace
