#include "tables/csv_records.h"

#include <bit>
#include <cstring>

// Every x86-64 processor has SSE2: sixteen bytes are searched at once.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr const char* kQuoteInsidePlainCell =
    "a quote inside a cell that does not begin with one (accepted: a cell quoted whole, its "
    "quotes doubled)";
constexpr const char* kUnclosedQuote = "a quoted cell is not closed (accepted: a closing quote)";

bool EndsPlainCell(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

bool EndsRecordOrQuote(char c) { return c == '\n' || c == '\r' || c == '"'; }

// The first comma, quote or line end in [from, end), or end (without
// `commas`, the first quote or line end): a block of sixteen bytes at a
// time where the processor can, then byte by byte.
template <bool commas>
const char* NextStop(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i lineEnds =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn));
    const __m128i quotes = _mm_cmpeq_epi8(bytes, quote);
    const __m128i stops =
        _mm_or_si128(lineEnds, commas ? _mm_or_si128(quotes, _mm_cmpeq_epi8(bytes, comma))
                                      : quotes);
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return from + std::countr_zero(mask);
  }
#endif
  while (from < end && !(commas ? EndsPlainCell(*from) : EndsRecordOrQuote(*from))) ++from;
  return from;
}

}  // namespace

bool CsvSplitter::Next(std::size_t& begin, std::vector<std::size_t>& cellEnds,
                       std::string& fault) {
  if (at_ >= text_.size()) return false;
  begin = written_;
  while (true) {
    const bool quoted = at_ < text_.size() && text_[at_] == '"';
    const bool read = quoted ? QuotedCell(fault) : PlainCell(fault);
    cellEnds.push_back(written_);
    if (!read) {
      at_ = text_.size();
      return true;
    }
    if (at_ == text_.size()) return true;  // the text ends without a line end
    const char separator = text_[at_++];
    // One byte is left after each cell, so the next begins past its end.
    ++written_;
    if (separator == ',') continue;  // at the very end, one more cell, empty
    if (separator == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return true;
  }
}

bool CsvSplitter::PlainCell(std::string& fault) {
  const char* const start = text_.data() + at_;
  const char* const stop = NextStop<true>(start, text_.data() + text_.size());
  const auto length = static_cast<std::size_t>(stop - start);
  if (written_ != at_) std::memmove(text_.data() + written_, start, length);
  written_ += length;
  at_ += length;
  if (at_ == text_.size() || *stop != '"') return true;
  fault = kQuoteInsidePlainCell;
  return false;
}

bool CsvSplitter::QuotedCell(std::string& fault) {
  ++at_;  // the opening quote; from here on written_ < at_
  while (true) {
    const char* const start = text_.data() + at_;
    const auto* const quote =
        static_cast<const char*>(std::memchr(start, '"', text_.size() - at_));
    const std::size_t length =
        quote == nullptr ? text_.size() - at_ : static_cast<std::size_t>(quote - start);
    std::memmove(text_.data() + written_, start, length);
    written_ += length;
    at_ += length;
    if (quote == nullptr) {
      fault = kUnclosedQuote;
      return false;
    }
    ++at_;  // the quote
    if (at_ < text_.size() && text_[at_] == '"') {
      text_[written_++] = '"';
      ++at_;
      continue;
    }
    return ClosingQuoteEndsCell(fault);
  }
}

bool CsvSplitter::NextExtent(std::size_t& begin, std::size_t& end, std::string& fault) {
  if (at_ >= text_.size()) return false;
  begin = at_;
  const char* const data = text_.data();
  const char* const last = data + text_.size();
  // Most records hold no quote: the record runs to its line end.
  const char* stop = NextStop<false>(data + at_, last);
  if (stop == last || *stop != '"') {
    end = static_cast<std::size_t>(stop - data);
    at_ = end;
  } else {
    // A quote: the record read cell by cell, as Next reads it.
    while (true) {
      const bool quoted = at_ < text_.size() && text_[at_] == '"';
      bool read = true;
      if (quoted) {
        read = SkipQuotedCell(fault);
      } else {
        stop = NextStop<true>(data + at_, last);
        at_ = static_cast<std::size_t>(stop - data);
        if (stop != last && *stop == '"') {
          fault = kQuoteInsidePlainCell;
          read = false;
        }
      }
      if (!read) {
        end = at_;
        at_ = text_.size();
        return true;
      }
      if (at_ == text_.size() || text_[at_] != ',') break;
      ++at_;
    }
    end = at_;
  }
  if (at_ == text_.size()) return true;
  const char lineEnd = text_[at_++];
  if (lineEnd == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
  return true;
}

bool CsvSplitter::ClosingQuoteEndsCell(std::string& fault) const {
  if (at_ == text_.size()) return true;
  const char after = text_[at_];
  if (after == ',' || after == '\n' || after == '\r') return true;
  fault = "text after a quoted cell's closing quote (accepted: a comma or the line end)";
  return false;
}

bool CsvSplitter::SkipQuotedCell(std::string& fault) {
  ++at_;  // the opening quote
  while (true) {
    const auto* const quote = static_cast<const char*>(
        std::memchr(text_.data() + at_, '"', text_.size() - at_));
    if (quote == nullptr) {
      at_ = text_.size();
      fault = kUnclosedQuote;
      return false;
    }
    at_ = static_cast<std::size_t>(quote - text_.data()) + 1;
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      continue;
    }
    return ClosingQuoteEndsCell(fault);
  }
}

void SplitCsvRecord(std::string_view record, std::string& scratch, std::vector<std::size_t>& ends,
                    std::vector<std::string_view>& cells) {
  ends.clear();
  cells.clear();
  // Most records hold no quote (nor a line end): their cells are the
  // record's own bytes between its commas, and nothing is moved.
  const char* const last = record.data() + record.size();
  if (NextStop<false>(record.data(), last) == last) {
    const char* from = record.data();
    while (true) {
      const char* const comma = NextStop<true>(from, last);
      cells.emplace_back(from, static_cast<std::size_t>(comma - from));
      if (comma == last) return;
      from = comma + 1;
    }
  }
  scratch.assign(record);
  CsvSplitter splitter(scratch);
  std::size_t begin = 0;
  std::string fault;
  // An empty record is one empty cell, as Next splits a blank line.
  if (!splitter.Next(begin, ends, fault)) ends.push_back(0);
  for (std::size_t cell = 0; cell < ends.size(); ++cell) {
    cells.push_back(CsvCellOf(scratch, begin, ends, cell));
  }
}
