// The note a run writes on standard error when an input lies outside the
// data of its model, and the JSON list of those inputs: each kind of bound
// worded for both noses and in metric, nothing inside the data (ends
// included), --quiet, one line for a list of shots, and the tables'
// bytes otherwise those of the run without the note.
#include "tables/data_note.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/table_command.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::ReadJson;
using nbl_table_test::RunTable;
using nbl_table_test::RunWithList;

constexpr std::string_view kEnd = " are extrapolated from the model's data\n";

TEST(DataNote, NamesEachBoundCrossedInTheRunsUnits) {
  const struct {
    std::vector<std::string> arguments;
    std::string note;  // after "note: ", before kEnd
  } cases[] = {
      // Full flat nose: 0.7874 to 3 in, W/D^3 0.37037 to 0.88962, up to 60 deg.
      {{"--diameter", "6", "--weight", "105", "--plate", "0.5"},
       "full flat nose: diameters above 3 in"},
      {{"--diameter", "0.5", "--weight", "0.06", "--plate", "0.5"},
       "full flat nose: diameters below 0.7874 in"},
      {{"--weight", "30", "--plate", "0.5"},
       "full flat nose: weights above 24.019688 lb (W/D3 0.88961804 lb/in3)"},
      {{"--weight", "9", "--thickness", "0:6:1"},
       "full flat nose: weights below 10 lb (W/D3 0.37037036 lb/in3)"},
      {{"--obliquity", "0,60,60.5,80", "--plate", "0.5"},
       "full flat nose: obliquities above 60 deg"},
      {{"--units", "metric", "--diameter", "152.4", "--weight", "250", "--obliquity", "70",
        "--plate", "0.5"},
       "full flat nose: diameters above 76.2 mm, weights above 87.16118 kg (W/D3 24624.543 "
       "kg/m3) and obliquities above 60 deg"},
      // Tapered flat nose: one 13-lb, 3-inch shot, 0.2 to 0.67 caliber, up to 75 deg.
      {{"--nose", "tapered", "--diameter", "3.01", "--weight", "13.13", "--plate", "0.5"},
       "tapered flat nose: diameters above 3 in and weights below 13.130434 lb (W/D3 0.4814815 "
       "lb/in3)"},
      {{"--nose", "tapered", "--diameter", "2", "--weight", "3.852", "--plate", "0.5"},
       "tapered flat nose: diameters below 3 in and weights above 3.851852 lb (W/D3 0.4814815 "
       "lb/in3)"},
      {{"--nose", "tapered", "--weight", "14", "--plate", "0.5"},
       "tapered flat nose: weights above 13 lb (W/D3 0.4814815 lb/in3)"},
      {{"--nose", "tapered", "--weight", "12", "--plate", "0.5"},
       "tapered flat nose: weights below 13 lb (W/D3 0.4814815 lb/in3)"},
      {{"--nose", "tapered", "--plate", "0.671"}, "tapered flat nose: plates above 0.67 caliber"},
      {{"--nose", "tapered", "--plate", "0.199"}, "tapered flat nose: plates below 0.2 caliber"},
      {{"--nose", "tapered", "--thickness", "0.7:2:0.1"},
       "tapered flat nose: plates above 0.67 caliber"},
      {{"--nose", "tapered", "--thickness", "0:0.5:0.05", "--obliquity", "75,76"},
       "tapered flat nose: plates below 0.2 caliber and obliquities above 75 deg"},
      {{"--nose", "tapered", "--thickness", "0.1:2:0.1"},
       "tapered flat nose: plates below 0.2 or above 0.67 caliber"},
      {{"--nose", "tapered", "--units", "metric", "--diameter", "100", "--weight", "5.8967",
        "--plate", "0.5"},
       "tapered flat nose: diameters above 76.2 mm and weights below 13.327362 kg (W/D3 "
       "13327.362 kg/m3)"},
      // The inverse: the plates its answers name, at each obliquity.
      {{"--nose", "tapered", "--perforated-by", "1500", "--obliquity", "0,20"},
       "tapered flat nose: plates above 0.67 caliber"},
  };
  for (const auto& c : cases) {
    const nbl_table_test::TableRun run = RunTable(c.arguments);
    const std::string where = c.arguments.front() + " " + c.arguments[1];
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << where << ": " << run.err;
    EXPECT_EQ(run.err, "note: " + c.note + std::string(kEnd)) << where;
  }
}

TEST(DataNote, SaysNothingWhenEveryInputIsInsideTheData) {
  const std::vector<std::string> cases[] = {
      {"--thickness", "0.5:1:0.1", "--obliquity", "0,30,60"},
      {"--diameter", "0.7874", "--weight", "0.3", "--thickness", "0:6:0.5"},
      {"--diameter", "3", "--weight", "10", "--plate", "6"},
      {"--nose", "tapered", "--thickness", "0.2:0.67:0.01", "--obliquity", "0,75"},
      {"--nose", "tapered", "--plate", "0.67", "--velocity", "1500"},
      {"--nose", "tapered", "--units", "metric", "--diameter", "76.2", "--weight", "5.896701",
       "--plate", "0.2"},
      {"--nose", "tapered", "--perforated-by", "1000", "--obliquity", "0,30"},
      {"--perforated-by", "3500", "--obliquity", "60"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    for (const char* format : {"text", "json"}) {
      std::vector<std::string> withFormat = arguments;
      withFormat.insert(withFormat.end(), {"--format", format});
      const nbl_table_test::TableRun run = RunTable(withFormat);
      ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << arguments[1] << ": " << run.err;
      EXPECT_EQ(run.err, "") << arguments[1] << " " << format;
      if (std::string_view(format) == "json") {
        EXPECT_TRUE(ReadJson(run.out)["inputs"]["extrapolated"].items.empty()) << arguments[1];
      }
    }
  }
}

TEST(DataNote, QuietLeavesOutTheNoteAndNothingElse) {
  for (const char* format : {"text", "csv", "json"}) {
    const std::vector<std::string> arguments = {"--nose", "tapered", "--thickness", "0:2:0.25",
                                                "--obliquity", "0,80", "--format", format};
    const nbl_table_test::TableRun noted = RunTable(arguments);
    std::vector<std::string> quietArguments = arguments;
    quietArguments.insert(quietArguments.begin() + 2, "--quiet");
    const nbl_table_test::TableRun quiet = RunTable(quietArguments);
    ASSERT_EQ(quiet.outcome, TableRunOutcome::kWritten) << format << ": " << quiet.err;
    EXPECT_EQ(quiet.err, "") << format;
    EXPECT_EQ(noted.out, quiet.out) << format;
    EXPECT_NE(noted.err, "") << format;
    // The note never enters the data.
    EXPECT_EQ(noted.out.find("note"), std::string::npos) << format;
  }
  EXPECT_EQ(RunTable({"--quiet=yes", "--plate", "1"}).err,
            "nbl-table: --quiet takes no value\n");
}

// Tables that cannot be written end the run with that message alone: the
// note is for an answer the user has whole.
TEST(DataNote, IsNotWrittenAfterTablesThatCannotBeWritten) {
  const std::vector<std::string> arguments = {"--nose", "tapered", "--obliquity", "80",
                                              "--plate", "0.9"};
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostream out(nullptr);  // every write fails
  std::ostringstream err;
  EXPECT_EQ(RunTableCommand(views, out, err), TableRunOutcome::kCannotWrite);
  EXPECT_EQ(err.str().rfind("nbl-table: cannot write the tables", 0), 0U) << err.str();
  EXPECT_EQ(err.str().find("note:"), std::string::npos) << err.str();
}

TEST(DataNote, JsonListsEachValueOutsideWithTheDatasSpan) {
  const nbl_table_test::TableRun run =
      RunTable({"--nose", "tapered", "--units", "metric", "--diameter", "100", "--weight", "20",
                "--thickness", "0:2:0.5", "--obliquity", "0,30,80", "--format", "json"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  const nbl_table_test::JsonValue inputs = ReadJson(run.out)["inputs"];
  const struct {
    const char* input;
    const char* value;
    const char* lowest;
    const char* highest;
  } expected[] = {
      {"diameter_mm", "100", "76.2", "76.2"},
      // W/D^3 of the data at 100 mm: 0.4814815 x (100 / 25.4)^3 lb.
      {"weight_kg", "20", "13.327362", "13.327362"},
      {"thickness_from_cal", "0", "0.2", "0.67"},
      {"thickness_to_cal", "2", "0.2", "0.67"},
      {"obliquity_deg", "80", "0", "75"},
  };
  const std::vector<nbl_table_test::JsonValue>& items = inputs["extrapolated"].items;
  ASSERT_EQ(items.size(), std::size(expected)) << run.out.substr(0, 900);
  for (std::size_t index = 0; index < items.size(); ++index) {
    EXPECT_EQ(items[index]["input"].text, expected[index].input) << index;
    EXPECT_EQ(items[index]["value"].text, expected[index].value) << index;
    EXPECT_EQ(items[index]["data_lowest"].text, expected[index].lowest) << index;
    EXPECT_EQ(items[index]["data_highest"].text, expected[index].highest) << index;
  }
}

TEST(DataNote, JsonOfTheInverseNamesTheAnswersPlates) {
  const nbl_table_test::TableRun run =
      RunTable({"--nose", "tapered", "--perforated-by", "1500", "--format", "json"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  const nbl_table_test::JsonValue document = ReadJson(run.out);
  const std::vector<nbl_table_test::JsonValue>& items = document["inputs"]["extrapolated"].items;
  ASSERT_EQ(items.size(), 2U);
  const nbl_table_test::JsonValue& row = document["rows"].items.front();
  EXPECT_EQ(items[0]["input"].text, "thickest_perforated_cal");
  EXPECT_EQ(items[0]["value"].text, row["thickest_perforated_cal"].text);
  EXPECT_EQ(items[1]["input"].text, "thinnest_stopping_cal");
  EXPECT_EQ(items[1]["value"].text, row["thinnest_stopping_cal"].text);
  EXPECT_EQ(items[1]["data_highest"].text, "0.67");
}

TEST(DataNote, AListOfShotsGetsOneLineAndEachShotItsOwnJsonList) {
  // Rows 2 to 10 (the header is row 1): inside, then eight outside, of
  // both noses, so the line counts them and names the first five rows;
  // two light shots of different diameters, so the weight is W/D^3 alone.
  const std::string list =
      "name,nose,diameter,weight\n"
      "in,full,3,13\n"
      "big,full,6,105\n"
      "light,full,3,9\n"
      "light2,full,2,2\n"
      "thin,tapered,3,13\n"
      "a,full,8,250\n"
      "b,full,8,250\n"
      "c,full,8,250\n"
      "d,full,8,250\n";
  const nbl_table_test::TableRun run =
      RunWithList(list, {"--nose", "tapered", "--plate", "0.1", "--format", "json"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  EXPECT_EQ(run.err,
            "note: 8 of 9 shots (rows 3, 4, 5, 6, 7 and 3 more): full flat nose: diameters above "
            "3 in and weights below W/D3 0.37037036 lb/in3; tapered flat nose: plates below 0.2 "
            "caliber" + std::string(kEnd));
  const nbl_table_test::JsonValue shots = ReadJson(run.out);
  ASSERT_EQ(shots.items.size(), 9U);
  EXPECT_TRUE(shots.items[0]["inputs"]["extrapolated"].items.empty());
  EXPECT_EQ(shots.items[1]["inputs"]["extrapolated"].items.at(0)["input"].text, "diameter_in");
  EXPECT_EQ(shots.items[2]["inputs"]["extrapolated"].items.at(0)["input"].text, "weight_lb");
  EXPECT_EQ(shots.items[4]["inputs"]["extrapolated"].items.at(0)["input"].text, "plate_cal");
}

// Shots on both sides of data that hold one value: said once, as "other
// than" that value; a weight's bound in pounds on each side that one shot
// crossed.
TEST(DataNote, ShotsOnBothSidesOfTheOneValueOfTheData) {
  const nbl_table_test::TableRun run =
      RunWithList("diameter,weight\n2,3\n4,40\n", {"--nose", "tapered", "--plate", "0.5"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  EXPECT_EQ(run.err,
            "note: 2 of 2 shots (rows 2 and 3): tapered flat nose: diameters other than 3 in and "
            "weights below 3.851852 lb (W/D3 0.4814815 lb/in3) or above 30.814816 lb (W/D3 "
            "0.4814815 lb/in3)" + std::string(kEnd));
}

// A note gathered in batches, each on its own, then added together in any
// order: the line of one note that every shot was added to in turn. The
// light shots cross the weight's bound at two different pounds: the
// first batch holds both, the last only one of them.
TEST(DataNote, NotesOfBatchesAddUpToTheNoteOfTheirShots) {
  const std::vector<std::vector<std::string>> shots = {
      {"--diameter", "2", "--weight", "1"},    // light, 2 in
      {"--diameter", "4", "--weight", "5"},    // light, 4 in
      {"--diameter", "3", "--weight", "13"},   // inside
      {"--diameter", "6", "--weight", "105"},  // big
      {"--diameter", "4", "--weight", "5"},
      {"--nose", "tapered", "--diameter", "3", "--weight", "13", "--plate", "0.8"},
  };
  const auto add = [&shots](DataNote& note, std::size_t index) {
    std::vector<std::string> arguments = shots[index];
    if (arguments.back() != "0.8") arguments.insert(arguments.end(), {"--plate", "0.5"});
    const TableRequest request = nbl_table_test::RequestOf(arguments);
    note.Add(request.nose, ExtrapolatedInTables(request), index + 2, shots.size());
  };
  DataNote whole;
  for (std::size_t index = 0; index < shots.size(); ++index) add(whole, index);
  const std::string expected = whole.Line(Units::kEnglish);
  ASSERT_NE(expected.find("W/D3"), std::string::npos);
  // Batches of shots 0-1, 2-3 and 4-5, added in every order.
  std::vector<std::size_t> order = {0, 1, 2};
  do {
    DataNote batches[3];
    for (std::size_t index = 0; index < shots.size(); ++index) add(batches[index / 2], index);
    DataNote sum;
    for (const std::size_t batch : order) sum.Add(batches[batch]);
    EXPECT_EQ(sum.Line(Units::kEnglish), expected) << order[0] << order[1] << order[2];
  } while (std::next_permutation(order.begin(), order.end()));
  // A batch with no shot added leaves the note as it was.
  DataNote sum;
  sum.Add(DataNote());
  EXPECT_EQ(sum.Line(Units::kEnglish), "");
  add(sum, 1);
  const std::string one = sum.Line(Units::kEnglish);
  sum.Add(DataNote());
  EXPECT_EQ(sum.Line(Units::kEnglish), one);
}

}  // namespace
