// The rounding every stored value goes through: the floor, and the
// rounding to a thousandth or a ten-thousandth of a single-precision sum.
#include "core/rounding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace nbl::detail;

namespace {

TEST(Int, IsTheFloorAlsoForNegativeValues) {
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Int(-0.5), -1);
  EXPECT_EQ(Int(-2), -2);
  EXPECT_EQ(Int(0.1), 0);
}

// Int forms the floor without the library; its bits must be floor's.
TEST(Int, GivesTheBitsOfFloor) {
  const auto expectFloor = [](double value) {
    const double actual = Int(value);
    const double expected = std::floor(value);
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << value;
  };
  const double kEdges[] = {0.0, -0.0, 0.5, -0.5, 1, -1, 0x1p52, -0x1p52, 0x1p52 - 0.5,
                           -0x1p52 + 0.5, 0x1p53 + 2, -0x1p63, 0x1p64, 1e300, -1e300,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (const double value : kEdges) expectFloor(value);
  EXPECT_TRUE(std::isnan(Int(std::nan(""))));
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 200000; ++trial) {
    // Doubles of every magnitude, from their bits, and thousandths.
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isnan(value)) expectFloor(value);
    expectFloor(static_cast<double>(static_cast<std::int64_t>(bits % 20000001) - 10000000) / 1000);
  }
}

struct RoundCase {
  const char* name;
  double value;
  float rounded;
};

TEST(RoundThousandth, RoundsTheSinglePrecisionSum) {
  const RoundCase cases[] = {
      {"stored 0.0125", 0.0125f, 0.013f},
      {"small negative", -0.0004, 0.0f},
      // 1000·x + 0.5 is 2000.99996..., which is 2001 in single precision.
      {"stored 2.0004999", 2.0004999f, 2.001f},
      {"exact", 1.5, 1.5f},
      {"half a thousandth up", 0.0015, 0.002f},
      {"negative half down", -0.0016, -0.002f},
      {"stored 0.59999985", 0.59999985f, 0.6f},
  };
  for (const RoundCase& row : cases) {
    EXPECT_EQ(RoundThousandth(row.value), row.rounded) << row.name;
  }
}

TEST(RoundThousandth, KeepsTheProductOrderOfItsCaller) {
  // (1000 · 0.55) · 3 for a thickness in calibers taken to inches.
  EXPECT_EQ(RoundScaled(1000.0 * 0.55f * 3.0f, 1000), 1.65f);
  // A tenth-of-a-thousandth step, the rule with 10000.
  EXPECT_EQ(RoundTenThousandth(0.83049995f), 0.8305f);
  EXPECT_EQ(RoundTenThousandth(1.1073f), 1.1073f);
}

TEST(RoundScaled, RoundsHalvesUpwardAlsoForNegativeValues) {
  EXPECT_EQ(RoundScaled(-56.5, 1), -56);
  EXPECT_EQ(RoundScaled(-56.6, 1), -57);
  EXPECT_EQ(RoundScaled(56.5, 1), 57);
  EXPECT_EQ(RoundScaled(100 * 15.135, 100), 15.14f);
}

}  // namespace
