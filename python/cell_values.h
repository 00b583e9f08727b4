// A cell of nbl-table's CSV as the module hands it to Python: a number as
// the double that Python's float() reads from the cell's text, so 2.4
// inches are 2.4 and not the single-precision value's 2.4000000953674316;
// an empty cell (a value beyond single-precision range) as NaN. The text
// is the table library's own (WriteCsvCell); whole numbers and
// thousandths, most of a table's numbers, take a quick path that gives
// the same double without writing the text. Pure functions, any thread.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// The double that the CSV cell of `value` reads as; NaN for a non-finite
// value, whose cell is empty.
[[nodiscard]] double CsvCellValueSlow(float value);

[[nodiscard, gnu::always_inline]] inline double CsvCellValue(float value) {
  const double wide = value;
  const double magnitude = std::fabs(wide);
  // Below 2^24 a whole float is written as its digits, which read back
  // exactly; + 0.0 makes -0, written "0", read as 0.
  if (magnitude < 16777216.0 && wide == std::trunc(wide)) return wide + 0.0;
  // Below 8192 floats lie less than 0.001 apart, so the float nearest a
  // thousandth k/1000 has it as its shortest decimal, which reads as the
  // correctly rounded quotient k / 1000.0.
  if (magnitude < 8192.0) {
    // Rounded by truncation, which compiles inline; the test below settles it.
    const double scaled = wide * 1000.0;
    const auto thousandths = static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
    const double candidate = static_cast<double>(thousandths) / 1000.0;
    if (static_cast<float>(candidate) == value) return candidate;
  }
  return CsvCellValueSlow(value);
}

// CsvCellValue of each of `count` floats, into out[0] to out[count - 1],
// the same to the last bit; four at a time where the processor has SSE2.
void CsvCellValues(const float* values, std::size_t count, double* out);
