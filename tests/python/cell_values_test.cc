// The module's quick path from a float to the double that its CSV cell
// reads as gives exactly what writing the cell and reading it gives.
#include "python/cell_values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Compares both paths for `value`; returns whether they agree.
bool Agrees(float value) {
  const double quick = CsvCellValue(value);
  const double written = CsvCellValueSlow(value);
  if (std::isnan(written)) return std::isnan(quick);
  return std::bit_cast<std::uint64_t>(quick) == std::bit_cast<std::uint64_t>(written);
}

TEST(CsvCellValue, EveryThousandthBelow8192ReadsAsItsCell) {
  for (std::int64_t thousandths = -8192000; thousandths <= 8192000; ++thousandths) {
    const float value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
    ASSERT_TRUE(Agrees(value)) << thousandths << " thousandths";
    ASSERT_TRUE(Agrees(std::nextafter(value, 1e9f))) << thousandths << " thousandths, next";
  }
}

TEST(CsvCellValue, EveryWholeNumberBelow2To24ReadsAsItsCell) {
  for (std::int32_t whole = 0; whole <= (1 << 24); ++whole) {
    ASSERT_TRUE(Agrees(static_cast<float>(whole))) << whole;
    ASSERT_TRUE(Agrees(-static_cast<float>(whole))) << -whole;
  }
}

TEST(CsvCellValue, FloatsAcrossTheWholeRangeReadAsTheirCells) {
  // Every 997th bit pattern, both signs, infinities and NaNs included.
  for (std::uint64_t bits = 0; bits <= 0xffffffffULL; bits += 997) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    ASSERT_TRUE(Agrees(value)) << std::hex << bits;
  }
  EXPECT_TRUE(std::isnan(CsvCellValue(std::numeric_limits<float>::infinity())));
  EXPECT_EQ(CsvCellValue(2.4f), 2.4);
  EXPECT_EQ(CsvCellValue(60.96f), 60.96);
  EXPECT_FALSE(std::signbit(CsvCellValue(-0.0f)));
}

}  // namespace
