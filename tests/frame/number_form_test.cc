#include "frame/number_form.h"

#include <algorithm>
#include <iterator>
#include <limits>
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

}  // namespace
