// The three output forms of nbl-table, read back: the CSV and the JSON
// hold the computed single-precision values exactly, agree with each other
// cell for cell, leave out what the report does not have, and never write
// inf or nan; the text table is aligned.
#include "tables/table_output.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/command_line.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::CsvTable;
using nbl_table_test::JsonValue;
using nbl_table_test::ReadCsv;
using nbl_table_test::ReadFloat;
using nbl_table_test::ReadJson;
using nbl_table_test::RunTable;

const std::vector<std::string> kTableColumns = {
    "obliquity_deg",  "thickness_cal",        "thickness_in",     "nbl_actual_fps",
    "nbl_sts_fps",    "shattered",            "sts_shattered",    "above_ceiling_actual",
    "above_ceiling_sts"};
const std::vector<std::string> kReportColumns = {
    "energy_density_ftlb_per_in3", "energy_density_cos2_ftlb_per_in3", "hole",
    "exit_angle_deg", "plug_weight_lb", "plug_velocity_fps", "projectile_velocity_fps"};

std::vector<std::string> Arguments(std::vector<std::string> arguments, const char* format) {
  arguments.insert(arguments.end(), {"--format", format});
  return arguments;
}

// The computed set the program writes for these arguments.
TableSet Computed(const std::vector<std::string>& arguments) {
  return nbl_table_test::ComputedTables(arguments);
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A CSV field and a JSON value of the same cell.
void ExpectSameCell(const std::string& csv, const JsonValue& json, const std::string& where) {
  switch (json.type) {
    case JsonValue::Type::kNull: EXPECT_EQ(csv, "") << where; break;
    case JsonValue::Type::kBool: EXPECT_EQ(csv, json.boolean ? "true" : "false") << where; break;
    case JsonValue::Type::kNumber: EXPECT_EQ(csv, json.text) << where; break;
    default: ADD_FAILURE() << where << ": a row value is a number, a flag or null";
  }
}

// Plates from below to above the ceiling at a velocity that holes some of
// them, at two obliquities: every kind of report cell.
const std::vector<std::string> kMixedRun = {"--thickness", "0:3:0.1", "--obliquity", "0,45",
                                            "--velocity", "1500"};

TEST(CsvAndJson, HoldTheComputedValuesExactlyAndAgreeCellForCell) {
  const TableSet set = Computed(kMixedRun);
  const nbl_table_test::TableRun csvRun = RunTable(Arguments(kMixedRun, "csv"));
  const nbl_table_test::TableRun jsonRun = RunTable(Arguments(kMixedRun, "json"));
  ASSERT_EQ(csvRun.outcome, TableRunOutcome::kWritten) << csvRun.err;
  ASSERT_EQ(jsonRun.outcome, TableRunOutcome::kWritten) << jsonRun.err;
  const CsvTable csv = ReadCsv(csvRun.out);
  const JsonValue json = ReadJson(jsonRun.out);

  std::vector<std::string> header = kTableColumns;
  header.insert(header.end(), kReportColumns.begin(), kReportColumns.end());
  EXPECT_EQ(csv.header, header);
  const JsonValue& rows = json["rows"];
  ASSERT_EQ(rows.items.size(), csv.records.size());
  ASSERT_EQ(csv.records.size(), 2 * 31U);

  std::size_t record = 0;
  for (const nbl::Table& table : set.tables) {
    for (const nbl::TableRow& row : table.rows) {
      const std::map<std::string, std::string>& fields = csv.records[record];
      const JsonValue& object = rows.items[record];
      const std::string where = "row " + std::to_string(record + 1);
      ASSERT_EQ(object.members.size(), header.size()) << where;
      for (std::size_t c = 0; c < header.size(); ++c) {
        EXPECT_EQ(object.members[c].first, header[c]) << where;
        ExpectSameCell(fields.at(header[c]), object.members[c].second, where + " " + header[c]);
      }
      // Read back, the numbers are the very floats the core computed.
      EXPECT_EQ(ReadFloat(fields.at("obliquity_deg")), table.run.obliquityDeg) << where;
      EXPECT_EQ(ReadFloat(fields.at("thickness_cal")), row.limits.thicknessCal) << where;
      EXPECT_EQ(ReadFloat(fields.at("thickness_in")), row.limits.thicknessIn) << where;
      EXPECT_EQ(ReadFloat(fields.at("nbl_actual_fps")), row.limits.nblActualFps) << where;
      EXPECT_EQ(ReadFloat(fields.at("nbl_sts_fps")), row.limits.nblStsFps) << where;
      if (row.report && row.report->hole) {
        EXPECT_EQ(ReadFloat(fields.at("exit_angle_deg")), *row.report->exitAngleDeg) << where;
        EXPECT_EQ(ReadFloat(fields.at("plug_weight_lb")), *row.report->plugWeightLb) << where;
      }
      ++record;
    }
  }
}

// Metric cells carry up to 8 significant digits (157.5816 m/s, 0.27260903
// kg), more than the English ones: the JSON must write each of them with
// exactly the CSV's digits.
TEST(CsvAndJson, AgreeCellForCellInMetricUnits) {
  const std::vector<std::string> metricRun = {"--units",     "metric", "--thickness", "0:3:0.1",
                                              "--obliquity", "0,45",   "--velocity",  "457"};
  const nbl_table_test::TableRun csvRun = RunTable(Arguments(metricRun, "csv"));
  const nbl_table_test::TableRun jsonRun = RunTable(Arguments(metricRun, "json"));
  ASSERT_EQ(csvRun.outcome, TableRunOutcome::kWritten) << csvRun.err;
  ASSERT_EQ(jsonRun.outcome, TableRunOutcome::kWritten) << jsonRun.err;
  const CsvTable csv = ReadCsv(csvRun.out);
  const JsonValue json = ReadJson(jsonRun.out);
  const JsonValue& rows = json["rows"];
  ASSERT_EQ(rows.items.size(), csv.records.size());
  ASSERT_EQ(csv.records.size(), 2 * 31U);
  std::size_t sevenDigitCells = 0;
  for (std::size_t record = 0; record < csv.records.size(); ++record) {
    const JsonValue& object = rows.items[record];
    const std::string where = "row " + std::to_string(record + 1);
    ASSERT_EQ(object.members.size(), csv.header.size()) << where;
    for (std::size_t c = 0; c < csv.header.size(); ++c) {
      const std::string& cell = csv.records[record].at(csv.header[c]);
      EXPECT_EQ(object.members[c].first, csv.header[c]) << where;
      ExpectSameCell(cell, object.members[c].second, where + " " + csv.header[c]);
      const auto digits = std::count_if(cell.begin(), cell.end(),
                                        [](unsigned char d) { return std::isdigit(d) != 0; });
      sevenDigitCells += digits - (cell.rfind("0.", 0) == 0 ? 1 : 0) >= 7;
    }
  }
  // Only cells of 7 digits or more tell a shortened JSON form apart.
  EXPECT_GT(sevenDigitCells, 100U);
}

TEST(CsvAndJson, ReportCellsAreEmptyWhereTheReportPrintsNone) {
  const CsvTable csv = ReadCsv(RunTable(Arguments(kMixedRun, "csv")).out);
  int holed = 0, notHoled = 0, aboveCeiling = 0;
  for (const std::map<std::string, std::string>& row : csv.records) {
    const std::string where = "T/D " + row.at("thickness_cal") + " OB " + row.at("obliquity_deg");
    const bool plate = row.at("thickness_cal") != "0";
    const bool above = row.at("above_ceiling_actual") == "true";
    const bool hole = row.at("hole") == "true";
    EXPECT_EQ(row.at("hole").empty(), !plate) << where;
    EXPECT_EQ(row.at("energy_density_ftlb_per_in3").empty(), !plate || above) << where;
    EXPECT_EQ(row.at("energy_density_cos2_ftlb_per_in3").empty(), !plate || above) << where;
    for (const char* column :
         {"exit_angle_deg", "plug_weight_lb", "plug_velocity_fps", "projectile_velocity_fps"}) {
      EXPECT_EQ(row.at(column).empty(), !hole) << where << " " << column;
    }
    if (!plate) {
      EXPECT_EQ(row.at("nbl_actual_fps"), "0") << "a plate of 0 calibers is not evaluated";
      continue;
    }
    holed += hole;
    notHoled += !hole && !above;
    aboveCeiling += above;
  }
  EXPECT_GT(holed, 0);
  EXPECT_GT(notHoled, 0);
  EXPECT_GT(aboveCeiling, 0);
}

TEST(CsvAndJson, JsonCarriesTheInputsAndTheDerivedValues) {
  const JsonValue json = ReadJson(
      RunTable({"--nose", "tapered", "--diameter", "6", "--weight", "105", "--quality", "0.9",
                "--thickness", "0.1:0.5:0.2", "--obliquity", "0,60", "--format", "json"})
          .out);
  EXPECT_EQ(json["program"].text, "nbl-table");
  const JsonValue& inputs = json["inputs"];
  EXPECT_EQ(inputs["nose"].text, "tapered");
  EXPECT_EQ(inputs["diameter_in"].text, "6");
  EXPECT_EQ(inputs["weight_lb"].text, "105");
  EXPECT_EQ(inputs["quality"].text, "0.9");
  EXPECT_EQ(inputs["thickness_from_cal"].text, "0.1");
  EXPECT_EQ(inputs["thickness_to_cal"].text, "0.5");
  EXPECT_EQ(inputs["thickness_step_cal"].text, "0.2");
  EXPECT_FALSE(inputs.Has("plate_cal"));
  ASSERT_EQ(inputs["obliquity_deg"].items.size(), 2U);
  EXPECT_EQ(inputs["obliquity_deg"].items[1].text, "60");
  // tessary's shatter thickness at 60 degrees: .8305 caliber.
  const JsonValue& derived = json["derived"];
  ASSERT_EQ(derived.items.size(), 2U);
  EXPECT_EQ(derived.items[0]["shatter_thickness_cal"].text, "1.1073");
  EXPECT_EQ(derived.items[1]["shatter_thickness_cal"].text, "0.8305");
  EXPECT_EQ(derived.items[1]["shatter_thickness_in"].text, "4.983");
  EXPECT_EQ(json["rows"].items.size(), 6U);
}

// Absurd inputs are refused by the core before any number is written:
// refused as bad arguments, nothing on standard output, the input named.
TEST(NonFiniteValues, AbsurdInputsAreRefused) {
  const struct {
    std::vector<std::string> arguments;
    std::string refusal;
  } kCases[] = {
      {{"--quality", "1e38", "--thickness", "0.1:0.3:0.1", "--velocity", "3500"},
       "nbl-table: plate quality 1e+38 is too large: its figures overflow"},
      {{"--nose", "tapered", "--diameter", "1e9", "--thickness", "0.1:0.3:0.1", "--velocity",
        "3500"},
       "nbl-table: diameter 1e+09 is too large: its figures overflow"},
      {{"--diameter", "1e30", "--thickness", "0.1:0.3:0.1", "--velocity", "3500"},
       "nbl-table: diameter 1e+30 is beyond the model's range: the full flat nose's size scale "
       "factor is not positive there"},
      {{"--shatter", "3e38", "--plate", "0.5", "--obliquity", "80"},
       "nbl-table: shatter thickness 3e+38 is too large: its figures overflow"},
  };
  for (const auto& absurd : kCases) {
    for (const char* format : {"text", "csv", "json"}) {
      const nbl_table_test::TableRun run = RunTable(Arguments(absurd.arguments, format));
      EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << absurd.refusal;
      EXPECT_EQ(run.out, "") << absurd.refusal;
      EXPECT_TRUE(run.err.starts_with(absurd.refusal + " (accepted: ")) << run.err;
    }
  }
}

// Should a value ever reach the writers as an infinity, it is written as
// an overflow in every format, never as inf or nan: a computed set with
// infinite limits and heading values put in by hand.
TEST(NonFiniteValues, AreNeverWrittenAsInfOrNan) {
  for (const float infinity : {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()}) {
    TableSet set = Computed({"--thickness", "0.1:0.3:0.1"});
    set.tables.front().run.shatterThicknessIn = infinity;
    for (nbl::TableRow& row : set.tables.front().rows) {
      row.limits.nblActualFps = infinity;
      row.limits.aboveCeilingActual = infinity > 0;
    }
    const std::string csvOut = nbl_table_test::Written(set, OutputFormat::kCsv);
    const std::string jsonOut = nbl_table_test::Written(set, OutputFormat::kJson);
    const std::string textOut = nbl_table_test::Written(set, OutputFormat::kText);
    for (const std::string& output : {csvOut, jsonOut, textOut}) {
      EXPECT_EQ(Lowered(output).find("inf"), std::string::npos) << output;
      EXPECT_EQ(Lowered(output).find("nan"), std::string::npos) << output;
    }
    const CsvTable csv = ReadCsv(csvOut);
    const JsonValue json = ReadJson(jsonOut);
    for (std::size_t index = 0; index < csv.records.size(); ++index) {
      EXPECT_EQ(csv.records[index].at("nbl_actual_fps"), "");
      EXPECT_EQ(json["rows"].items[index]["nbl_actual_fps"].type, JsonValue::Type::kNull);
    }
    EXPECT_NE(textOut.find("\nObliquity 0 deg: shatter thickness 0.8 cal = overflow in"),
              std::string::npos)
        << textOut;
  }
}

// The text form's tables read back: per obliquity, per plate, its cells
// from thickness_cal on, the tables under one obliquity joined row by row
// (each begins with thickness_cal again, which must agree). A row is a
// line under an obliquity whose first word is a number; headings are not.
std::vector<std::vector<std::vector<std::string>>> TextCells(const std::string& text) {
  std::vector<std::vector<std::vector<std::string>>> obliquities;
  std::istringstream stream(text);
  std::size_t row = 0;
  bool firstTable = true;
  bool inRows = false;
  for (std::string line; std::getline(stream, line);) {
    if (line.starts_with("Obliquity ")) {
      obliquities.emplace_back();
      firstTable = true;
      inRows = false;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> cells;
    for (std::string word; words >> word;) cells.push_back(word);
    // The inputs' lines, which may begin with a number, come first.
    const bool isRow = !obliquities.empty() && !cells.empty() &&
                       std::isdigit(static_cast<unsigned char>(cells[0][0]));
    if (!isRow) {
      if (inRows) firstTable = false;
      inRows = false;
      row = 0;
      continue;
    }
    inRows = true;
    std::vector<std::vector<std::string>>& rows = obliquities.back();
    if (firstTable) {
      rows.push_back(cells);
    } else if (row < rows.size() && rows[row][0] == cells[0]) {
      rows[row].insert(rows[row].end(), cells.begin() + 1, cells.end());
    } else {
      ADD_FAILURE() << "a row of a later table does not match the first: " << line;
    }
    ++row;
  }
  return obliquities;
}

// A text cell as CSV writes the same value.
std::string AsCsv(const std::string& text) {
  if (text == "yes") return "true";
  if (text == "no") return "false";
  if (text == "-" || text == "overflow") return "";
  return text;
}

struct TextCase {
  const char* name;
  std::vector<std::string> arguments;
};

// Both noses, both units, with and without the report, and values far
// wider than a column should be.
const TextCase kTextCases[] = {
    {"defaults", {"--thickness", "0:2:0.05", "--obliquity", "0,45,80"}},
    {"mixed report", kMixedRun},
    {"tapered report",
     {"--nose", "tapered", "--diameter", "4.7", "--weight", "70", "--quality", "0.9",
      "--thickness", "0.025:1.4:0.07", "--obliquity", "7.5,44.99,50", "--velocity", "1800"}},
    {"metric report",
     {"--units", "metric", "--diameter", "152.4", "--weight", "47.6", "--thickness", "0.2:3:0.2",
      "--obliquity", "0,20,80", "--velocity", "800"}},
    {"metric tapered single plate",
     {"--units", "metric", "--nose", "tapered", "--plate", "0.55", "--velocity", "305"}},
    {"rebound above the ceiling",
     {"--weight", "10", "--plate", "2", "--velocity", "3500", "--obliquity", "0,10"}},
    {"limits of 34 digits", {"--weight", "1e-30", "--thickness", "0.001:0.01:0.001",
                             "--velocity", "100"}},
    {"metric limits of 34 digits",
     {"--units", "metric", "--weight", "1e-30", "--thickness", "0.001:0.003:0.001",
      "--velocity", "30", "--obliquity", "0,80"}},
    {"weight of 39 digits", {"--weight", "3e38", "--plate", "0.5", "--velocity", "3500"}},
};

TEST(TextTable, FitsEightyColumnsAndHoldsTheCsvCells) {
  for (const TextCase& c : kTextCases) {
    const nbl_table_test::TableRun text = RunTable(Arguments(c.arguments, "text"));
    ASSERT_EQ(text.outcome, TableRunOutcome::kWritten) << c.name << text.err;
    std::istringstream lines(text.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80U) << c.name << ": " << line;
      // Headings in words, not the CSV names.
      EXPECT_EQ(line.find('_'), std::string::npos) << c.name << ": " << line;
    }
    const CsvTable csv = ReadCsv(RunTable(Arguments(c.arguments, "csv")).out);
    const auto obliquities = TextCells(text.out);
    std::size_t record = 0;
    for (std::size_t table = 0; table < obliquities.size(); ++table) {
      for (const std::vector<std::string>& row : obliquities[table]) {
        ASSERT_LT(record, csv.records.size()) << c.name;
        const auto& cells = csv.records[record++];
        // Every column but the obliquity, in the order of the CSV.
        ASSERT_EQ(row.size(), csv.header.size() - 1) << c.name << " row " << record;
        for (std::size_t column = 1; column < csv.header.size(); ++column) {
          EXPECT_EQ(AsCsv(row[column - 1]), cells.at(csv.header[column]))
              << c.name << " row " << record << " " << csv.header[column];
        }
      }
    }
    EXPECT_EQ(record, csv.records.size()) << c.name;
  }
}

// The report's columns stand in a table of their own under the limits,
// each heading in words wrapped over at most three lines, set on the last.
TEST(TextTable, TheReportStandsUnderTheLimitsWithHeadingsInWords) {
  const nbl_table_test::TableRun run =
      RunTable({"--thickness", "0.7:0.9:0.1", "--obliquity", "30", "--velocity", "2500"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  const std::string expected = R"(
Obliquity 30 deg: shatter thickness 0.7 cal = 2.1 in
                         NBL     NBL                         Actual      STS
Thickness  Thickness  Actual     STS                   STS    above    above
    (cal)       (in)  (ft/s)  (ft/s)  Shattered  shattered  ceiling  ceiling
      0.7        2.1    2323    2323        yes        yes       no       no
      0.8        2.4    2623    2623        yes        yes       no       no
      0.9        2.7    2923    2923        yes        yes       no       no

                Energy  Normal energy         Exit    Plug      Plug  Remaining
Thickness      density        density        angle  weight  velocity   velocity
    (cal)  (ft-lb/in3)    (ft-lb/in3)  Hole  (deg)    (lb)    (ft/s)     (ft/s)
      0.7        73416          55062   yes  13.45   6.034      1210        324
      0.8        81903          61427    no      -       -         -          -
      0.9        90408          67806    no      -       -         -          -
)";
  EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.starts_with(
      "Full flat nose: diameter 3 in, weight 13 lb, quality 1, density 0.2833 lb/in3,\n"
      "  shatter thickness at right angles 0.8 cal, striking velocity 2500 ft/s\n"))
      << run.out;
}

// A column is as wide as its widest value, and a heading wider than its
// values wraps to fit them; a value wider than the heading widens it.
TEST(TextTable, ColumnsAreAsWideAsTheirValues) {
  const nbl_table_test::TableRun run =
      RunTable({"--units", "metric", "--plate", "0.55", "--obliquity", "20"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  // 252.984 m/s is wider than "(m/s)": "NBL STS" then fits one line.
  const std::string expected = R"(
                          NBL                                  Actual      STS
Thickness  Thickness   Actual  NBL STS                   STS    above    above
    (cal)       (mm)    (m/s)    (m/s)  Shattered  shattered  ceiling  ceiling
     0.55      41.91  252.984  252.984         no         no       no       no
)";
  EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

// The inverse's sentences and the shots' headings fit too.
TEST(TextForm, SentencesAndShotHeadingsFitEightyColumns) {
  const std::string kList =
      "name,diameter,weight\n"
      "a shell whose name is long enough to need a line of its own and then some more,6,105\n"
      ",16,2700\n";
  const std::vector<std::vector<std::string>> kRequests = {
      {"--shots", "-", "--perforated-by", "1500", "--obliquity", "0,45"},
      {"--shots", "-", "--units", "metric", "--thickness", "0.5:0.7:0.1", "--velocity", "600"},
      {"--perforated-by", "1500", "--obliquity", "0,60,80"},
      {"--units", "metric", "--nose", "tapered", "--weight", "47.6", "--perforated-by", "300",
       "--obliquity", "0,45"},
      {"--weight", "1e-30", "--perforated-by", "3500"},
      {"--weight", "1000", "--perforated-by", "500"},
  };
  for (const std::vector<std::string>& request : kRequests) {
    const nbl_table_test::TableRun run = RunTable(request, kList);
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << request[1] << run.err;
    std::istringstream lines(run.out);
    int sentences = 0;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80U) << line;
      sentences += line.starts_with("  ") ? 1 : 0;
    }
    EXPECT_GE(sentences, 2) << run.out;
  }
}

}  // namespace
