#include "python/cell_values.h"

#include <charconv>
#include <limits>

#include "tables/output_parts.h"

double CsvCellValueSlow(float value) {
  char text[kCellRoom];
  const char* end = WriteCsvCell(NumberCell(value), text);
  if (end == text) return std::numeric_limits<double>::quiet_NaN();
  double read = 0;
  std::from_chars(text, end, read);
  return read;
}
