// The reading of typed text as a number: the dialogue's rule, which takes
// the leading number and ignores the rest, and the whole-text rule of the
// command line and the page.
#include "core/number_reading.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

using namespace nbl::detail;

namespace {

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

TEST(WholeNumber, TakesOnlyTextThatIsANumberAsAWhole) {
  const std::pair<std::string_view, double> kNumbers[] = {
      {"3", 3}, {"-3.5", -3.5}, {"+2", 2}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000},
      {"1E+3", 1000}, {"25e-1", 2.5}, {"007", 7}};
  for (const auto& [text, value] : kNumbers) {
    EXPECT_EQ(ReadWholeNumber(text), value) << text;
  }
  EXPECT_TRUE(std::isinf(*ReadWholeNumber("1e400")));
  for (const std::string_view text :
       {"", " ", "3abc", " 3", "3 ", ".", "-", "+", "e5", "1e", "1e+", "1.2.3", "inf", "nan",
        "Infinity", "0x1p3", "1,5", "--1", "1_000"}) {
    EXPECT_FALSE(ReadWholeNumber(text).has_value()) << "'" << text << "'";
  }
}

// A whole number that is a short decimal is read in the same pass that
// checks it; every whole number reads, to the bit, as the leading-number
// rule reads the same text.
TEST(WholeNumber, ReadsAsTheLeadingNumberRuleToTheBit) {
  const auto same = [](const std::string& text) {
    const std::optional<double> whole = ReadWholeNumber(text);
    if (!whole) return ::testing::AssertionFailure() << "not read: '" << text << "'";
    const double leading = ReadNumber(text);
    if (std::memcmp(&*whole, &leading, sizeof leading) != 0) {
      return ::testing::AssertionFailure()
             << "'" << text << "' reads " << *whole << ", not " << leading;
    }
    return ::testing::AssertionSuccess();
  };
  const char* const kEdges[] = {
      "0", "-0", "+0", "-0.0", "-.0", "0.", "9007199254740991", "9007199254740992",
      "-9007199254740993", "900719925474099.3", "0.0000000000000000000001",
      "0.00000000000000000000001", "1.0000000000000000000001", "123456789012345678901234",
      "00000000000000000000000000001.5", "2.675", "-17.400", "0.2833", "1e5", "-2.5e-3",
      "+7.25E02", "1e400", "-1e-400"};
  for (const char* text : kEdges) EXPECT_TRUE(same(text));
  std::mt19937_64 random(20261231);
  for (int trial = 0; trial < 100000; ++trial) {
    const int digits = 1 + static_cast<int>(random() % 24);
    std::string text = random() % 4 == 0 ? "-" : random() % 3 == 0 ? "+" : "";
    const int pointAt = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    for (int index = 0; index < digits; ++index) {
      if (index == pointAt) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 5 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
    EXPECT_TRUE(same(text));
  }
}

}  // namespace
