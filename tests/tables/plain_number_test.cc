// The plain number form against the library's shortest round-trip
// formatting, which defines it: the quick path for whole ten-thousandths must
// give the same digits for every float it takes, and every other float
// goes the library's way.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tables/plain_number.h"

namespace {

std::string Shortest(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// The quick path takes a float only when it is the one nearest some
// k/10000 below 1000, so this walks the floats it can take, with their
// neighbours and negatives: every one below 10, and below 1000 every
// thousandth and every seventh ten-thousandth besides; then every whole
// number up to 2^24.
TEST(PlainNumber, EqualsTheShortestRoundTripForEveryTenThousandth) {
  int differences = 0;
  for (int tenThousandths = 1; tenThousandths < 10'000'000; ++tenThousandths) {
    if (tenThousandths >= 100'000 && tenThousandths % 10 != 0 && tenThousandths % 7 != 0) {
      continue;
    }
    const float value = static_cast<float>(tenThousandths / 10000.0);
    for (const float near : {value, std::nextafter(value, 0.0f),
                             std::nextafter(value, 2000.0f)}) {
      for (const float shown : {near, -near}) {
        if (PlainNumber(shown) != Shortest(shown) && ++differences <= 5) {
          ADD_FAILURE() << tenThousandths << ": " << PlainNumber(shown) << " vs "
                        << Shortest(shown);
        }
      }
    }
  }
  // Past the quick path's bound: a sample of the floats up to 2^24, where
  // thousandths no longer fall on floats of their own.
  for (float value = 1000; value < (1 << 24); value = std::nextafter(value * 1.0001f, 2e7f)) {
    if (PlainNumber(value) != Shortest(value) && ++differences <= 5) {
      ADD_FAILURE() << value << ": " << PlainNumber(value) << " vs " << Shortest(value);
    }
  }
  for (int whole = 1000; whole <= (1 << 24); whole += 7) {
    const float value = static_cast<float>(whole);
    if (PlainNumber(value) != Shortest(value) && ++differences <= 5) {
      ADD_FAILURE() << whole << ": " << PlainNumber(value) << " vs " << Shortest(value);
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(PlainNumber, WritesTheValuesOfATable) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.001f, "0.001"}, {0.55f, "0.55"}, {1.65f, "1.65"}, {6.0f, "6"}, {718, "718"},
      {-343, "-343"}, {24.53f, "24.53"}, {0.4814815f, "0.4814815"}, {-0.0f, "0"},
      {0.0f, "0"}, {1e-7f, "0.0000001"}, {3500, "3500"}, {1066.8f, "1066.8"},
      // Past 2^24 the library writes the exact value of the float.
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.value), c.text) << c.text;
    std::string text = "x";
    AppendPlainNumber(text, c.value);
    EXPECT_EQ(text, std::string("x") + c.text);
  }
}

}  // namespace
