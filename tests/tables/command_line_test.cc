// The command line of the table library: bad command lines and their
// messages, the edges of each limit (the same as the dialogue's entries),
// the whole-argument number rule.
#include "tables/command_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/number_reading.h"
#include "tests/tables/test_support.h"

using namespace nbl::detail;

namespace {

using nbl_table_test::RunTable;

struct BadCommandLine {
  std::vector<std::string> arguments;
  std::string message;  // the first line on standard error
};

std::string Joined(const std::vector<std::string>& arguments) {
  std::string line = "nbl-table";
  for (const std::string& argument : arguments) line += " [" + argument + "]";
  return line;
}

const BadCommandLine kBadCommandLines[] = {
    {{"--nose", "round", "--plate", "0.5"},
     "--nose: 'round' is not accepted (accepted: full or tapered)"},
    {{"--diameter", "3abc", "--plate", "0.5"},
     "--diameter: '3abc' is not a number (accepted: inches, greater than 0)"},
    {{"--diameter", " 3", "--plate", "0.5"},
     "--diameter: ' 3' is not a number (accepted: inches, greater than 0)"},
    {{"--diameter=0", "--plate", "0.5"},
     "--diameter: '0' is out of range (accepted: inches, greater than 0)"},
    {{"--diameter=-3", "--plate", "0.5"},
     "--diameter: '-3' is out of range (accepted: inches, greater than 0)"},
    {{"--weight", "inf", "--plate", "0.5"},
     "--weight: 'inf' is not a number (accepted: pounds, greater than 0)"},
    {{"--weight", "nan", "--plate", "0.5"},
     "--weight: 'nan' is not a number (accepted: pounds, greater than 0)"},
    {{"--weight", "0x10", "--plate", "0.5"},
     "--weight: '0x10' is not a number (accepted: pounds, greater than 0)"},
    {{"--weight", "1e", "--plate", "0.5"},
     "--weight: '1e' is not a number (accepted: pounds, greater than 0)"},
    // Finite in double, infinite in single precision.
    {{"--weight", "1e39", "--plate", "0.5"},
     "weight 1e+39 is too large: its figures overflow (accepted: pounds, at least "
     "5.3324437e-34 and at most 3.4028235e+38)"},
    {{"--weight", "1e999", "--plate", "0.5"},
     "--weight: '1e999' is out of range (accepted: pounds, greater than 0)"},
    {{"--quality=", "--plate", "0.5"},
     "--quality: '' is not a number (accepted: greater than 0)"},
    {{"--density", "-0.2833", "--plate", "0.5"},
     "--density: '-0.2833' is out of range (accepted: pounds per cubic inch, greater than 0)"},
    {{"--shatter", "0", "--plate", "0.5"},
     "--shatter: '0' is out of range (accepted: calibers, greater than 0)"},
    {{"--obliquity", "80.5", "--plate", "0.5"},
     "--obliquity: '80.5' is out of range (accepted: degrees, 0 to 80, one or more "
     "separated by commas)"},
    {{"--obliquity", "0,,30", "--plate", "0.5"},
     "--obliquity: '' is not a number (accepted: degrees, 0 to 80, one or more separated "
     "by commas)"},
    {{"--obliquity", "30,-1", "--plate", "0.5"},
     "--obliquity: '-1' is out of range (accepted: degrees, 0 to 80, one or more separated "
     "by commas)"},
    {{"--velocity", "1500.5", "--plate", "0.5"},
     "--velocity: '1500.5' is not a whole number (accepted: feet/second, a whole number from 1 "
     "to 3500)"},
    {{"--velocity", "3501", "--plate", "0.5"},
     "--velocity: '3501' is out of range (accepted: feet/second, a whole number from 1 to "
     "3500)"},
    {{"--velocity", "0", "--plate", "0.5"},
     "--velocity: '0' is out of range (accepted: feet/second, a whole number from 1 to "
     "3500)"},
    {{"--thickness", "0.5:1"},
     "--thickness: '0.5:1' is not FROM:TO:STEP (accepted: calibers: FROM 0 to 2, TO FROM "
     "+ 0.001 to 6, STEP 0.001 to TO - FROM, each rounded to 0.001)"},
    {{"--thickness", "2.1:3:0.1"},
     "--thickness: FROM '2.1' is out of range (accepted: calibers, 0 to 2)"},
    {{"--thickness", "-0.1:3:0.1"},
     "--thickness: FROM '-0.1' is out of range (accepted: calibers, 0 to 2)"},
    // Rounded to 0.501, which lies below 0.5 + 0.001 in single precision.
    {{"--thickness", "0.5:0.5014:0.001"},
     "--thickness: TO '0.5014' is out of range (accepted: calibers, FROM + 0.001 to 6, "
     "after rounding to 0.001)"},
    {{"--thickness", "0.5:7:0.1"},
     "--thickness: TO '7' is out of range (accepted: calibers, FROM + 0.001 to 6, after "
     "rounding to 0.001)"},
    // The largest step is 0.0019999742 in single precision.
    {{"--thickness", "0.5:0.502:0.002"},
     "--thickness: STEP '0.002' is out of range (accepted: calibers, 0.001 to TO - FROM)"},
    {{"--thickness", "0.5:1:0.0009"},
     "--thickness: STEP '0.0009' is out of range (accepted: calibers, 0.001 to TO - FROM)"},
    {{"--thickness", "0.5:1:x"},
     "--thickness: STEP 'x' is not a number (accepted: calibers, 0.001 to TO - FROM)"},
    // Rounded to 0 before the test.
    {{"--plate", "0.0004"},
     "--plate: '0.0004' is out of range (accepted: calibers, 0.001 to 6, rounded to 0.001)"},
    {{"--plate", "6.001"},
     "--plate: '6.001' is out of range (accepted: calibers, 0.001 to 6, rounded to 0.001)"},
    {{"--plate", "0.5", "--format", "xml"},
     "--format: 'xml' is not accepted (accepted: text, csv or json)"},
    {{"--plate", "0.5", "--plot="},
     "--plot: '' is not accepted (accepted: a file name ending in .svg, or - for standard "
     "output)"},
    {{"--speed", "3", "--plate", "0.5"}, "unknown option '--speed'"},
    {{"-x"}, "unknown option '-x'"},
    {{"--plate", "0.5", "0.7"}, "unexpected argument '0.7' (accepted: options beginning with --)"},
    {{"--plate"},
     "--plate needs a value CAL[,CAL...] (accepted: calibers, 0.001 to 6, rounded to 0.001)"},
    {{"--diameter", "--plate", "0.5"},
     "--diameter needs a value IN (accepted: inches, greater than 0)"},
    {{"--help=yes"}, "--help takes no value"},
    {{"--plate", "0.5", "--thickness", "0.1:1:0.1"},
     "--thickness and --plate exclude each other (accepted: one of them)"},
    {{}, "no plates given (accepted: --thickness FROM:TO:STEP or --plate CAL)"},
    {{"--diameter", "3", "--format", "csv"},
     "no plates given (accepted: --thickness FROM:TO:STEP or --plate CAL)"},
    // Values are checked in the order of the help, whatever the order given.
    {{"--velocity", "0", "--diameter", "0", "--plate", "0.5"},
     "--diameter: '0' is out of range (accepted: inches, greater than 0)"},
};

TEST(CommandLine, BadArgumentsGiveOneLineAndNoOutput) {
  for (const BadCommandLine& bad : kBadCommandLines) {
    const nbl_table_test::TableRun run = RunTable(bad.arguments);
    EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << Joined(bad.arguments);
    EXPECT_EQ(run.out, "") << Joined(bad.arguments);
    EXPECT_EQ(run.err, "nbl-table: " + bad.message + "\n")
        << Joined(bad.arguments);
  }
}

// The edges of the limits, accepted with the entries' rounding: the plates
// each command line yields.
struct AcceptedRange {
  std::vector<std::string> arguments;
  std::vector<float> platesCal;
};

const AcceptedRange kAcceptedRanges[] = {
    // TO is rounded before the test: 0.5015 becomes 0.502.
    {{"--thickness", "0.5:0.5015:0.001"}, {0.5f, 0.501f, 0.502f}},
    // 0.0019 is within the largest step and becomes 0.002 after the test.
    {{"--thickness", "0.5:0.502:0.0019"}, {0.5f, 0.502f}},
    // 6.0004 rounds to 6; the step is rounded after the test.
    {{"--thickness=0:6.0004:5.9996"}, {0, 6}},
    {{"--thickness", "2:6:4"}, {2, 6}},
    // The last plate is exactly TO however the step divides the range.
    {{"--thickness", "0.5:1:0.3"}, {0.5f, 0.8f, 1}},
    {{"--thickness", "0.5:1.1:0.3"}, {0.5f, 0.8f, 1.1f}},
    {{"--plate", "0.0006"}, {0.001f}},
    {{"--plate", "6"}, {6}},
    {{"--plate", "5e-1"}, {0.5f}},
};

TEST(CommandLine, LimitEdgesAreThoseOfTheDialoguesEntries) {
  for (const AcceptedRange& accepted : kAcceptedRanges) {
    const TableSet set = nbl_table_test::ComputedTables(accepted.arguments);
    std::vector<float> platesCal;
    for (const nbl::TableRow& row : set.tables.front().rows) {
      platesCal.push_back(row.limits.thicknessCal);
    }
    EXPECT_EQ(platesCal, accepted.platesCal) << Joined(accepted.arguments);
  }
}

// The values the tables are computed with, as the model keeps them.
TEST(CommandLine, OtherValuesAtTheirLimitsAreAccepted) {
  const TableSet set = nbl_table_test::ComputedTables(
      {"--obliquity", "0,80", "--diameter=0.001", "--weight", "+2.5",
       "--quality", "1E-3", "--density", ".0972", "--shatter", "1.", "--nose", "tapered",
       "--plate", "1", "--velocity", "1"});
  EXPECT_EQ(set.request.nose, nbl::Nose::kTaperedFlat);
  ASSERT_EQ(set.tables.size(), 2U);
  EXPECT_EQ(set.tables[0].run.obliquityDeg, 0.0f);
  EXPECT_EQ(set.tables[1].run.obliquityDeg, 80.0f);
  for (const nbl::Table& table : set.tables) {
    ASSERT_EQ(table.rows.size(), 1U) << "one plate";
    EXPECT_EQ(table.rows[0].limits.thicknessCal, 1.0f);
    ASSERT_TRUE(table.rows[0].report.has_value());
    EXPECT_EQ(table.rows[0].report->velocityFps, 1.0f);
    EXPECT_EQ(table.run.diameterIn, 0.001f);
    EXPECT_EQ(table.run.weightLb, 2.5f);
    EXPECT_EQ(table.run.plateQuality, 0.001f);
    EXPECT_EQ(table.run.plateDensityLbPerIn3, 0.0972f);
    EXPECT_EQ(table.run.shatterNormalCal, 1.0f);
  }
}

TEST(CommandLine, AbsentValuesTakeTheDialoguesDefaultsForTheNose) {
  for (const auto& [nose, shatterCal] : {std::pair{"full", 0.8f}, std::pair{"tapered", 1.1073f}}) {
    const nbl_table_test::TableRun run =
        RunTable({"--nose", nose, "--plate", "0.5", "--format", "json"});
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
    const nbl_table_test::JsonValue inputs = nbl_table_test::ReadJson(run.out)["inputs"];
    EXPECT_EQ(inputs["diameter_in"].text, "3") << nose;
    EXPECT_EQ(inputs["weight_lb"].text, "13") << nose;
    EXPECT_EQ(inputs["quality"].text, "1") << nose;
    EXPECT_EQ(inputs["density_lb_per_in3"].text, "0.2833") << nose;
    EXPECT_EQ(nbl_table_test::ReadFloat(inputs["shatter_normal_cal"].text), shatterCal) << nose;
    EXPECT_EQ(inputs["obliquity_deg"].items.size(), 1U) << nose;
    EXPECT_EQ(inputs["velocity_fps"].type, nbl_table_test::JsonValue::Type::kNull) << nose;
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

}  // namespace
