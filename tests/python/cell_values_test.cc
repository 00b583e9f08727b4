// The module's quick path from a float to the double that its CSV cell
// reads as gives exactly what writing the cell and reading it gives.
#include "python/cell_values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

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

// CsvCellValues gives for each float what CsvCellValue gives, to the
// bit, at every place of a block (each lane of its four-at-a-time body,
// and its tail): the values are checked from each of the offsets given.
// Returns the first value that differs, if any.
std::optional<float> BlockDiffers(const std::vector<float>& values,
                                  std::initializer_list<std::size_t> offsets) {
  std::vector<double> block(values.size());
  for (const std::size_t offset : offsets) {
    if (offset >= values.size()) continue;
    const std::size_t count = values.size() - offset;
    CsvCellValues(values.data() + offset, count, block.data());
    for (std::size_t index = 0; index < count; ++index) {
      const double alone = CsvCellValue(values[offset + index]);
      if (std::bit_cast<std::uint64_t>(block[index]) != std::bit_cast<std::uint64_t>(alone)) {
        return values[offset + index];
      }
    }
  }
  return std::nullopt;
}

// Checks the values `make` appends, a part of about 2^16 at a time, each
// part from the next of the offsets 0 to 3, so the values fall in every
// lane of the four-at-a-time body.
template <typename Make>
void ExpectBlocksAgree(std::int64_t first, std::int64_t last, Make make) {
  std::vector<float> values;
  std::size_t part = 0;
  for (std::int64_t at = first; at <= last; ++at) {
    make(at, values);
    if (values.size() >= 65536 || at == last) {
      const std::optional<float> differing = BlockDiffers(values, {part++ % 4});
      ASSERT_FALSE(differing) << *differing;
      values.clear();
    }
  }
}

TEST(CsvCellValues, EveryThousandthBelow8192AsAlone) {
  ExpectBlocksAgree(-8192000, 8192000, [](std::int64_t thousandths, std::vector<float>& values) {
    const float value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
    values.push_back(value);
    values.push_back(std::nextafter(value, 1e9f));
    values.push_back(std::nextafter(value, -1e9f));
  });
}

TEST(CsvCellValues, EveryWholeNumberBelow2To24AsAlone) {
  ExpectBlocksAgree(0, 1 << 24, [](std::int64_t whole, std::vector<float>& values) {
    values.push_back(static_cast<float>(whole));
    values.push_back(-static_cast<float>(whole));
  });
}

TEST(CsvCellValues, FloatsAcrossTheWholeRangeAsAlone) {
  // Every 997th bit pattern, both signs, infinities and NaNs included,
  // and the edges of each quick path, mixed so a block holds both kinds.
  std::vector<float> values;
  for (std::uint64_t bits = 0; bits <= 0xffffffffULL; bits += 997) {
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  }
  for (const float edge : {8192.0f, 16777216.0f, 2147483648.0f}) {
    for (const float sign : {1.0f, -1.0f}) {
      float value = sign * edge;
      values.push_back(value);
      values.push_back(std::nextafter(value, 0.0f));
      values.push_back(std::nextafter(value, sign * 1e30f));
      values.push_back(0.001f);
    }
  }
  for (const float special :
       {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 2.4f}) {
    values.push_back(special);
  }
  const std::optional<float> differing = BlockDiffers(values, {0, 1, 2, 3});
  EXPECT_FALSE(differing) << *differing;
}

}  // namespace
