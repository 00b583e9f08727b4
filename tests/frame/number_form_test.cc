#include "frame/number_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

using namespace nbl::detail;

namespace {

struct FormCase {
  const char* name;
  float value;
  const char* written;
};

TEST(NumberForm, WritesSignPlaceDigitsAndTrailingBlank) {
  const FormCase cases[] = {
      {"whole", 3.0f, " 3 "},
      {"below one drops the zero", 0.8f, " .8 "},
      {"negative takes the sign place", -0.25f, "-.25 "},
      {"zero", 0.0f, " 0 "},
      {"four digits", 1311.0f, " 1311 "},
      {"stored 1.1073", 1.1073f, " 1.1073 "},
      {"ten million", 1e7f, " 1E+07 "},
      {"one hundred-millionth", 1e-8f, " 1E-08 "},
      {"stored 0.2833 hides single rounding", 0.2833f, " .2833 "},
      {"minus one", -1.0f, "-1 "},
      {"half", 0.5f, " .5 "},
      {"largest fixed whole", 9999999.0f, " 9999999 "},
      {"smallest fixed", 1e-7f, " .0000001 "},
      {"seven digits after the point", 0.1234567f, " .1234567 "},
      {"W/D^3 of the defaults", 13.0f / 27.0f, " .4814815 "},
      {"rounds to 7 digits", 2.0004999f, " 2.0005 "},
      {"carry into a new digit", 9999999.5f, " 1E+07 "},
      {"exponent keeps its digits", 123456789.0f, " 1.234568E+08 "},
      {"negative exponent form", -0.00001234567f, "-1.234567E-05 "},
      {"thin inch value", 0.0001f, " .0001 "},
      {"largest float", std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const FormCase& row : cases) {
    EXPECT_EQ(FormatNumber(row.value), row.written) << row.name;
  }
}

// The 7-digit limit counts the zeros between the point and the first
// significant digit: a typical maximum step of 0.011 stored in single
// precision needs 8 digit characters in fixed form.
TEST(NumberForm, CountsZerosAfterThePointTowardsSevenDigits) {
  EXPECT_EQ(FormatNumber(0.011000037f), " 1.100004E-02 ");
  EXPECT_EQ(FormatNumber(0.011f), " .011 ");
  EXPECT_EQ(FormatNumber(0.0019999742f), " 1.999974E-03 ");
  EXPECT_EQ(FormatNumber(0.0125f), " .0125 ");
}

// Halves of the seventh digit go away from zero on the exact stored value.
TEST(NumberForm, RoundsExactHalvesAwayFromZero) {
  EXPECT_EQ(FormatNumber(1234568.5f), " 1234569 ");
  EXPECT_EQ(FormatNumber(-1234568.5f), "-1234569 ");
  EXPECT_EQ(FormatNumber(1234567.5f), " 1234568 ");
  // 0.3 is stored as 0.300000011920...; nothing to round away.
  EXPECT_EQ(FormatNumber(0.3f), " .3 ");
}

TEST(NumberForm, NeverWritesNonFiniteValues) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity()), " 3.402823E+38 ");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity()), "-3.402823E+38 ");
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::quiet_NaN()), " 0 ");
}

// WriteNumberForm, which the console uses to write a number in place,
// gives the same form as FormatNumber, at most kNumberFormMaxLength long,
// and stores nothing past kNumberFormRoom: one value for each way the form
// is laid out, and the longest forms.
TEST(NumberForm, WritesInPlaceWithinItsRoom) {
  const FormCase cases[] = {
      {"fraction after many zeros", 1e-7f, " .0000001 "},
      {"fraction with seven digits", -0.1234567f, "-.1234567 "},
      {"whole of seven digits", 9999999.0f, " 9999999 "},
      {"point after the first digit", 1.234567f, " 1.234567 "},
      {"point after six digits", 123456.7f, " 123456.7 "},
      {"exponent form, one digit", 1e7f, " 1E+07 "},
      {"longest form", -1.234567e-38f, "-1.234567E-38 "},
      {"zero", 0.0f, " 0 "},
  };
  constexpr char kUntouched = '#';
  for (const FormCase& row : cases) {
    char buffer[kNumberFormRoom + 8];
    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
    char* const end = WriteNumberForm(row.value, buffer);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), end), row.written) << row.name;
    EXPECT_LE(end - buffer, kNumberFormMaxLength) << row.name;
    EXPECT_EQ(std::string(buffer + kNumberFormRoom, std::end(buffer)),
              std::string(8, kUntouched))
        << row.name;
  }
}

struct ReadCase {
  const char* text;
  double value;
};

TEST(ReadingRule, ReadsTheLeadingNumberAndIgnoresTheRest) {
  const ReadCase cases[] = {
      {"3.5", 3.5},
      {"   3.5", 3.5},
      {"3.5.7", 3.5},
      {"-2", -2},
      {"+2", 2},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1.5e-2", 0.015},
      {"2E+2", 200},
      {"12 inches", 12},
      {"abc", 0},
      {"", 0},
      {".", 0},
      {"-", 0},
      {"+.", 0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1e", 1},
      {"1e+", 1},
      {"1ex", 1},
      {"3,5", 3},
      {"\t7", 7},
      {"inf", 0},
      {"nan", 0},
      {"-infinity", 0},
      {"0x1A", 0},
      {"1d3", 1},
      {"- 5", 0},
      {"0012", 12},
  };
  for (const ReadCase& row : cases) {
    EXPECT_EQ(ReadNumber(row.text), row.value) << '"' << row.text << '"';
  }
}

TEST(ReadingRule, KeepsDoublePrecisionAndOverflowsToInfinity) {
  EXPECT_EQ(ReadNumber("0.0009999999"), 0.0009999999);
  EXPECT_EQ(ReadNumber("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber("1e-999"), 0.0);
  EXPECT_EQ(ReadNumber(std::string(5000, '9') + "e-4990"), 1e10);
}

// Short decimals take a quick path of their own; every value, quick or
// not, is the library conversion's correctly rounded one.
TEST(ReadingRule, ReadsDecimalsAsTheLibraryConversionDoes) {
  const char* const kEdges[] = {
      "9007199254740991", "9007199254740992", "9007199254740993", "900719925474099.3",
      "0.1", "0.3", "-0", "-0.0", "5.", ".5", "0.0000000000000000000001",
      "0.00000000000000000000001", "1.0000000000000000000001", "123456789012345678901234",
      "0.000000000000000000000000000001", "1.2345678901234567", "2.675", "-17.400",
      "1e5", "1E+5", "-2.5e-3", "5e", "5e+", "-.5e1x", "+7.25E02"};
  for (const char* text : kEdges) {
    const double read = ReadNumber(text);
    const double expected = std::strtod(text, nullptr);
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << '"' << text << '"';
  }
  std::mt19937_64 random(20240611);
  for (int trial = 0; trial < 200000; ++trial) {
    const int digits = 1 + static_cast<int>(random() % 24);
    std::string text = random() % 4 == 0 ? "-" : "";
    const int pointAt = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    for (int index = 0; index < digits; ++index) {
      if (index == pointAt) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    EXPECT_EQ(ReadNumber(text), std::strtod(text.c_str(), nullptr)) << '"' << text << '"';
  }
}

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
