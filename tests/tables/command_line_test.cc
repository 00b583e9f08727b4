// The command line of the table library: bad command lines and their
// messages, the edges of each limit (the same as the dialogue's entries).
#include "tables/command_line.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    // An option given twice keeps neither value.
    {{"--plate", "0.5", "--velocity", "1000", "--velocity=1500"},
     "--velocity is given twice (accepted: once; several values as one list, separated by "
     "commas)"},
    {{"--nose", "full", "--plate", "0.5", "--nose", "tapered"},
     "--nose is given twice (accepted: once)"},
    // Two whole numbers falling, or a leading zero after the comma: a
    // decimal comma, in every option that takes a list.
    {{"--obliquity", "22,5", "--plate", "0.5"},
     "--obliquity: '22,5' looks like a number with a decimal comma (accepted: a decimal "
     "point, as in 22.5; for the two values 22 and 5, write '22, 5')"},
    {{"--plate", "2,05"},
     "--plate: '2,05' looks like a number with a decimal comma (accepted: a decimal point, "
     "as in 2.05; for the two values 2 and 05, write '2, 05')"},
    {{"--plate", "0.5", "--velocity", "1500,5"},
     "--velocity: '1500,5' looks like a number with a decimal comma (accepted: a decimal "
     "point, as in 1500.5; for the two values 1500 and 5, write '1500, 5')"},
    {{"--perforated-by", "30,30"},
     "--perforated-by: '30,30' looks like a number with a decimal comma (accepted: a decimal "
     "point, as in 30.30; for the two values 30 and 30, write '30, 30')"},
    // An item of a list is named alone.
    {{"--plate", "0.5,7"},
     "--plate: '7' is out of range (accepted: calibers, 0.001 to 6, rounded to 0.001)"},
    {{"--plate-in", "13,-1"},
     "--plate-in: '-1' is out of range (accepted: inches, rounded to 0.001, then 0.001 to 6 "
     "calibers of the diameter)"},
    {{"--obliquity", "0:80"},
     "--obliquity: '0:80' is not FROM:TO:STEP (accepted: degrees: FROM 0 to 80, TO greater "
     "than FROM up to 80, STEP 0.01 to TO - FROM)"},
    {{"--obliquity", "30:30:1", "--plate", "1"},
     "--obliquity: TO '30' is out of range (accepted: degrees: FROM 0 to 80, TO greater than "
     "FROM up to 80, STEP 0.01 to TO - FROM)"},
    {{"--obliquity", "0:80:0.001", "--plate", "1"},
     "--obliquity: STEP '0.001' is out of range (accepted: degrees: FROM 0 to 80, TO greater "
     "than FROM up to 80, STEP 0.01 to TO - FROM)"},
    {{"--obliquity", "0:90:10", "--plate", "1"},
     "--obliquity: TO '90' is out of range (accepted: degrees: FROM 0 to 80, TO greater than "
     "FROM up to 80, STEP 0.01 to TO - FROM)"},
    // Plates in inches are English, in millimetres metric, and one way of
    // giving plates excludes the others.
    {{"--units", "metric", "--plate-in", "13"},
     "--plate-in is in inches, not with --units metric (accepted: --plate-mm MM[,MM...])"},
    {{"--material", "copper", "--plate", "0.5"},
     "--material: 'copper' is not accepted (accepted: steel, aluminium or titanium)"},
    {{"--material", "aluminum", "--plate", "0.5"},
     "--material: 'aluminum' is not accepted (accepted: steel, aluminium or titanium; did you "
     "mean aluminium?)"},
    {{"--plate", "0.5", "--material"},
     "--material needs a value NAME (accepted: steel, aluminium or titanium)"},
    {{"--material", "steel", "--density", "0.2833", "--plate", "0.5"},
     "--density and --material exclude each other (accepted: one of them)"},
    {{"--plate-mm", "330"},
     "--plate-mm is in millimetres, only with --units metric (accepted: --plate-in "
     "IN[,IN...], or --units metric)"},
    {{"--plate", "0.5", "--plate-in", "1"},
     "--plate and --plate-in exclude each other (accepted: one of them)"},
    {{"--perforated-by", "1000", "--plate-in", "1"},
     "--perforated-by and --plate-in exclude each other (accepted: one of them)"},
    // The nearest known option, when one is near.
    {{"--thicknes", "0:1:0.1"}, "unknown option '--thicknes' (did you mean --thickness?)"},
    {{"--plat=0.5"}, "unknown option '--plat=0.5' (did you mean --plate?)"},
    {{"--velocty", "1000"}, "unknown option '--velocty' (did you mean --velocity?)"},
    {{"--diamter", "3"}, "unknown option '--diamter' (did you mean --diameter?)"},
    {{"--plate_in", "3"}, "unknown option '--plate_in' (did you mean --plate-in?)"},
    {{"-thickness", "0:1:0.1"}, "unknown option '-thickness' (did you mean --thickness?)"},
    {{"--xyz", "3"}, "unknown option '--xyz'"},
    // -- ends the options: what follows is an argument, and none is taken.
    {{"--plate", "0.5", "--", "--format", "csv"},
     "unexpected argument '--format' (accepted: options beginning with --)"},
    {{"--plate", "0.5", "--plot", "chart.png"},
     "--plot: 'chart.png' is not accepted (accepted: a file name ending in .svg, or - for "
     "standard output)"},
    {{"--plate", "0.5", "--plot", "-", "-o", "-"},
     "--plot - and --output - both write to standard output (accepted: one of them)"},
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

// A material is its density, the dialogue's figure for it, in either
// units; a list of shots takes it per shot. The plug weight, written
// with --velocity, follows the density.
TEST(CommandLine, AMaterialGivesTheTablesOfItsDensity) {
  const struct {
    const char* material;
    const char* densityLbPerIn3;
    const char* densityKgPerM3;
  } cases[] = {
      {"steel", "0.2833", "7841.717"},
      {"aluminium", "0.0972", "2690.4867"},
      {"titanium", "0.2422", "6704.073"},
  };
  const std::vector<std::string> shot = {"--plate", "0.5", "--velocity", "1500", "--format",
                                         "json"};
  for (const auto& c : cases) {
    std::vector<std::string> byMaterial = shot;
    byMaterial.insert(byMaterial.end(), {"--material", c.material});
    std::vector<std::string> byDensity = shot;
    byDensity.insert(byDensity.end(), {"--density", c.densityLbPerIn3});
    const nbl_table_test::TableRun material = RunTable(byMaterial);
    ASSERT_EQ(material.outcome, TableRunOutcome::kWritten) << material.err;
    EXPECT_EQ(material.out, RunTable(byDensity).out) << c.material;

    const nbl_table_test::TableRun metric = RunTable(
        {"--units", "metric", "--material", c.material, "--plate", "0.5", "--format", "json"});
    ASSERT_EQ(metric.outcome, TableRunOutcome::kWritten) << metric.err;
    const nbl_table_test::JsonValue inputs = nbl_table_test::ReadJson(metric.out)["inputs"];
    EXPECT_EQ(inputs["density_kg_per_m3"].text, c.densityKgPerM3) << c.material;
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

}  // namespace

// A list reads as a list where it cannot be a decimal comma: rising
// whole numbers, three items or more, a blank after the comma, a point.
TEST(CommandLine, ListsThatAreNoDecimalCommaAreRead) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<double> obliquitiesDeg;
  } kLists[] = {
      {{"--obliquity", "0,30"}, {0, 30}},
      {{"--obliquity", "22, 5"}, {22, 5}},
      {{"--obliquity", "22,5,1"}, {22, 5, 1}},
      {{"--obliquity", "22.5,5"}, {22.5, 5}},
      {{"--obliquity", "0:80:30"}, {0, 30, 60, 80}},
      {{"--obliquity", "0:1:0.1"}, {0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001,
                                    0.7000000000000001, 0.8, 0.9, 1}},
      {{"--obliquity", "10:20:2.5"}, {10, 12.5, 15, 17.5, 20}},
  };
  for (const auto& list : kLists) {
    std::vector<std::string> arguments = list.arguments;
    arguments.insert(arguments.end(), {"--plate", "0.5"});
    EXPECT_EQ(nbl_table_test::RequestOf(arguments).obliquitiesDeg, list.obliquitiesDeg)
        << Joined(arguments);
  }
  const TableRequest plates = nbl_table_test::RequestOf({"--plate", "0.5, 0.25,1"});
  EXPECT_EQ(plates.platesCal, (std::vector<double>{0.5, 0.25, 1}));
  const TableRequest inches = nbl_table_test::RequestOf(
      {"--units", "metric", "--plate-mm", "330.2,25.4"});
  ASSERT_EQ(inches.platesIn.size(), 2U);
  EXPECT_NEAR(inches.platesIn[0], 13, 1e-12);
  EXPECT_NEAR(inches.platesIn[1], 1, 1e-12);
}

// Each value of a list gives what a run of that value alone gives: the
// velocities' CSV rows each led by their velocity, the text runs one
// after the other, JSON an array of the runs' objects; plates and
// obliquities as rows and tables in the order given.
TEST(CommandLine, EveryListGivesWhatSeparateRunsGive) {
  const auto run = [](std::vector<std::string> arguments) {
    const nbl_table_test::TableRun table = RunTable(arguments);
    EXPECT_EQ(table.outcome, TableRunOutcome::kWritten) << Joined(arguments) << table.err;
    return table.out;
  };
  const auto rows = [](const std::string& csv) { return csv.substr(csv.find('\n') + 1); };
  const auto led = [](const std::string& prefix, const std::string& csvRows) {
    std::string out;
    for (std::size_t start = 0; start < csvRows.size();) {
      const std::size_t end = csvRows.find('\n', start) + 1;
      out += prefix + csvRows.substr(start, end - start);
      start = end;
    }
    return out;
  };
  const std::vector<std::string> shot = {"--diameter", "16", "--weight", "2700",
                                         "--plate-in", "13,9.5", "--obliquity", "0,30,60"};
  const auto with = [&shot](std::vector<std::string> more) {
    std::vector<std::string> arguments = shot;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  // Velocities that differ in every report column but the energies.
  const std::string csv = run(with({"--velocity", "2200,1500", "--format", "csv"}));
  const std::string fast = run(with({"--velocity", "2200", "--format", "csv"}));
  const std::string slow = run(with({"--velocity", "1500", "--format", "csv"}));
  EXPECT_EQ(csv, "velocity_fps," + fast.substr(0, fast.find('\n') + 1) + led("2200,", rows(fast)) +
                     led("1500,", rows(slow)));
  const auto strip = [](std::string json) { return json.substr(0, json.size() - 1); };
  EXPECT_EQ(run(with({"--velocity", "2200,1500", "--format", "json"})),
            "[\n" + strip(run(with({"--velocity", "2200", "--format", "json"}))) + ",\n" +
                strip(run(with({"--velocity", "1500", "--format", "json"}))) + "\n]\n");
  EXPECT_EQ(run(with({"--velocity", "2200,1500"})),
            run(with({"--velocity", "2200"})) + "\n" + run(with({"--velocity", "1500"})));
  // Plates: the rows of separate single-plate runs, in the order given.
  const auto plate = [&run](const char* option, const char* value) {
    return run({"--diameter", "16", "--weight", "2700", option, value, "--obliquity", "30",
                "--velocity", "1500", "--format", "csv"});
  };
  EXPECT_EQ(plate("--plate-in", "13,9.5"), plate("--plate-in", "13") + rows(plate("--plate-in", "9.5")));
  EXPECT_EQ(plate("--plate", "0.9,0.25"), plate("--plate", "0.9") + rows(plate("--plate", "0.25")));
  // Obliquities as a range: the same tables as the list.
  EXPECT_EQ(run({"--plate", "0.5", "--obliquity", "0:60:20"}),
            run({"--plate", "0.5", "--obliquity", "0,20,40,60"}));
  // The inverse: each velocity's rows, which name it already.
  const std::string inverse = run({"--perforated-by", "1500,1000", "--format", "csv"});
  EXPECT_EQ(inverse, run({"--perforated-by", "1500", "--format", "csv"}) +
                         rows(run({"--perforated-by", "1000", "--format", "csv"})));
  EXPECT_EQ(run({"--perforated-by", "1500,1000"}),
            run({"--perforated-by", "1500"}) + "\n" + run({"--perforated-by", "1000"}));
}

// A diameter beyond the model's range asks for metric units exactly when
// the same number, as millimetres, is inside it: up to 703.159 mm for the
// full flat nose (27.683443 in), never for the tapered nose, whose range
// ends beyond any such number, nor when the units are metric already.
TEST(CommandLine, OnlyADiameterThatReadsAsMillimetresHintsAtMetricUnits) {
  constexpr std::string_view kHint = "; did you mean --units metric?\n";
  const struct {
    std::vector<std::string> arguments;
    bool hint;
  } kDiameters[] = {
      {{"--diameter", "152"}, true},
      {{"--diameter", "27.7"}, true},
      {{"--diameter", "703.15"}, true},
      {{"--diameter", "703.16"}, false},
      {{"--diameter", "1e30"}, false},
      {{"--units", "metric", "--diameter", "800"}, false},
  };
  for (const auto& diameter : kDiameters) {
    std::vector<std::string> arguments = diameter.arguments;
    arguments.insert(arguments.end(), {"--plate", "0.5"});
    const nbl_table_test::TableRun table = RunTable(arguments);
    EXPECT_EQ(table.outcome, TableRunOutcome::kBadArguments) << Joined(arguments);
    EXPECT_NE(table.err.find("is beyond the model's range"), std::string::npos)
        << Joined(arguments) << table.err;
    EXPECT_EQ(table.err.ends_with(kHint), diameter.hint) << Joined(arguments) << table.err;
  }
  // A shot of a list is judged as the command line's.
  std::istringstream shots("name,diameter\nbig,406\n");
  std::ostringstream out, err;
  const std::vector<std::string_view> arguments = {"--shots", "-", "--plate", "0.5"};
  EXPECT_EQ(RunTableCommand(arguments, out, err, &shots), TableRunOutcome::kBadArguments);
  EXPECT_NE(err.str().find("row 2: diameter 406 is beyond the model's range"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find(kHint), std::string::npos) << err.str();
}
