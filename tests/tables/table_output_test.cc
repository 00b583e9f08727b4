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

TEST(TextTable, ColumnsAreAlignedUnderTheirNames) {
  const nbl_table_test::TableRun run = RunTable(Arguments(kMixedRun, "text"));
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  // Two tables, each a heading line, the column names and one line per
  // plate, all lines of a table as wide as its names line.
  std::vector<std::string> lines;
  std::istringstream stream(run.out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  int tables = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (!lines[index].starts_with("Obliquity ")) continue;
    ++tables;
    const std::string& names = lines[index + 1];
    for (const std::vector<std::string>* columns : {&kTableColumns, &kReportColumns}) {
      for (std::size_t c = columns == &kTableColumns ? 1 : 0; c < columns->size(); ++c) {
        EXPECT_NE(names.find((*columns)[c]), std::string::npos) << (*columns)[c];
      }
    }
    for (std::size_t row = 0; row < 31; ++row) {
      const std::string& line = lines[index + 2 + row];
      EXPECT_EQ(line.size(), names.size()) << line;
      // Right-aligned: every column ends where its name ends.
      std::size_t end = names.find(' ');
      for (; end != std::string::npos; end = names.find(' ', names.find_first_not_of(' ', end))) {
        EXPECT_NE(line[end - 1], ' ') << line;
        EXPECT_EQ(line[end], ' ') << line;
      }
    }
  }
  EXPECT_EQ(tables, 2);
  EXPECT_TRUE(lines.front().starts_with("Full flat nose: diameter 3 in, weight 13 lb"))
      << lines.front();
}

}  // namespace
