#include "tables/csv_records.h"

#include <bit>
#include <cstring>

// Every x86-64 processor has SSE2: sixteen bytes are searched at once.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool EndsPlainCell(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

// The first comma, quote or line end in [from, end), or end: a block of
// sixteen bytes at a time where the processor can, then byte by byte.
const char* NextStop(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed),
                                  _mm_cmpeq_epi8(bytes, carriageReturn)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (mask != 0) return from + std::countr_zero(mask);
  }
#endif
  while (from < end && !EndsPlainCell(*from)) ++from;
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
  const char* const stop = NextStop(start, text_.data() + text_.size());
  const auto length = static_cast<std::size_t>(stop - start);
  if (written_ != at_) std::memmove(text_.data() + written_, start, length);
  written_ += length;
  at_ += length;
  if (at_ == text_.size() || *stop != '"') return true;
  fault = "a quote inside a cell that does not begin with one (accepted: a cell "
          "quoted whole, its quotes doubled)";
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
      fault = "a quoted cell is not closed (accepted: a closing quote)";
      return false;
    }
    ++at_;  // the quote
    if (at_ < text_.size() && text_[at_] == '"') {
      text_[written_++] = '"';
      ++at_;
      continue;
    }
    if (at_ == text_.size()) return true;
    const char after = text_[at_];
    if (after == ',' || after == '\n' || after == '\r') return true;
    fault = "text after a quoted cell's closing quote (accepted: a comma or the line end)";
    return false;
  }
}
