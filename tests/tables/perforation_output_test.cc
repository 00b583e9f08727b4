// nbl-table --perforated-by, the inverse question: the answer of each
// obliquity against a plate-by-plate scan of the same grid written as a
// table (--thickness 0.001:6:0.001), the shapes of the three formats,
// empty cells where there is no such plate, the text's sentences, and the
// usage errors.
#include "tables/perforation_output.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::CsvTable;
using nbl_table_test::JsonValue;
using nbl_table_test::ReadCsv;
using nbl_table_test::ReadFloat;
using nbl_table_test::ReadJson;
using nbl_table_test::RunTable;

using Record = std::map<std::string, std::string>;

const std::vector<std::string> kColumns = {
    "obliquity_deg",         "velocity_fps",         "thickest_perforated_cal",
    "thickest_perforated_in", "nbl_at_thickest_fps", "thinnest_stopping_cal",
    "thinnest_stopping_in",   "nbl_at_thinnest_stopping_fps", "perforated_again",
    "beyond_6_calibers"};

struct InverseCase {
  const char* name;
  std::vector<std::string> shot;  // nose and projectile options
  const char* obliquitiesDeg;
  const char* velocityFps;
  const char* reaches;  // what the case is there for, checked below
};

const InverseCase kCases[] = {
    {"full_stops_inside", {}, "0,45,60,80", "1000", "stop"},
    // At 80 degrees the thickest perforated plate has an NBL of exactly
    // 1000 feet/second: reaching it perforates.
    {"full_velocity_equals_nbl", {}, "80", "1000", "equal"},
    {"full_stopped_by_thinnest", {}, "0,45", "100", "thinnest"},
    {"full_ceiling", {}, "0,45,60,80", "3500", "stop"},
    {"full_perforated_to_6_calibers", {"--weight", "1000"}, "0,45", "500", "beyond"},
    // tessary's NBL doubles at the shatter thickness, 1.1073 caliber at
    // right angles: the next grid plate, 1.108, is the first that stops.
    {"tapered_stop_at_shatter_jump", {"--nose", "tapered"}, "0", "3500", "shatter"},
    {"tapered_stops_inside", {"--nose", "tapered"}, "0,45,60,80", "1200", "stop"},
    {"tapered_stopped_by_thinnest", {"--nose", "tapered"}, "0,80", "1", "thinnest"},
    {"tapered_perforated_to_6_calibers",
     {"--nose", "tapered", "--weight", "100000"}, "0,45,60,80", "3500", "beyond"},
    {"tapered_large_shell",
     {"--nose", "tapered", "--diameter", "7.37", "--weight", "260", "--quality", "1.2"},
     "0,45,60,80", "2000", "stop"},
};

std::vector<std::string> With(std::vector<std::string> arguments,
                              std::vector<std::string> more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

CsvTable Csv(const std::vector<std::string>& arguments) {
  const nbl_table_test::TableRun run = RunTable(arguments);
  EXPECT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  return ReadCsv(run.out);
}

// The answer a scan of the grid's rows gives: a plate is perforated when
// the velocity reaches its NBL(Actual) and that NBL is at most 3500.
Record ScanAnswer(const std::vector<Record>& rows, const std::string& obliquity,
                  const std::string& velocity) {
  const double velocityFps = std::stod(velocity);
  const auto perforated = [velocityFps](const Record& row) {
    // An empty NBL is an overflow; its ceiling flag tells its sign.
    const double nbl = row.at("nbl_actual_fps").empty()
                           ? (row.at("above_ceiling_actual") == "true"
                                  ? std::numeric_limits<double>::infinity()
                                  : -std::numeric_limits<double>::infinity())
                           : std::stod(row.at("nbl_actual_fps"));
    return velocityFps >= nbl && nbl <= 3500;
  };
  Record answer;
  for (const std::string& column : kColumns) answer[column] = "";
  answer["obliquity_deg"] = obliquity;
  answer["velocity_fps"] = velocity;
  answer["perforated_again"] = "false";
  std::size_t index = 0;
  for (; index < rows.size() && perforated(rows[index]); ++index) {
    answer["thickest_perforated_cal"] = rows[index].at("thickness_cal");
    answer["thickest_perforated_in"] = rows[index].at("thickness_in");
    answer["nbl_at_thickest_fps"] = rows[index].at("nbl_actual_fps");
  }
  answer["beyond_6_calibers"] = index == rows.size() ? "true" : "false";
  if (index == rows.size()) return answer;
  answer["thinnest_stopping_cal"] = rows[index].at("thickness_cal");
  answer["thinnest_stopping_in"] = rows[index].at("thickness_in");
  answer["nbl_at_thinnest_stopping_fps"] = rows[index].at("nbl_actual_fps");
  for (++index; index < rows.size(); ++index) {
    if (perforated(rows[index])) answer["perforated_again"] = "true";
  }
  return answer;
}

void PrintTo(const InverseCase& c, std::ostream* out) { *out << c.name; }

class Inverse : public ::testing::TestWithParam<InverseCase> {};

TEST_P(Inverse, EqualsAScanOfTheGrid) {
  const InverseCase& c = GetParam();
  const CsvTable answers = Csv(With(c.shot, {"--obliquity", c.obliquitiesDeg, "--perforated-by",
                                             c.velocityFps, "--format", "csv"}));
  const CsvTable grid = Csv(With(c.shot, {"--obliquity", c.obliquitiesDeg, "--thickness",
                                          "0.001:6:0.001", "--format", "csv"}));
  EXPECT_EQ(answers.header, kColumns);
  std::map<std::string, std::vector<Record>> rowsByObliquity;
  std::vector<std::string> obliquities;
  for (const Record& row : grid.records) {
    if (rowsByObliquity[row.at("obliquity_deg")].empty()) {
      obliquities.push_back(row.at("obliquity_deg"));
    }
    rowsByObliquity[row.at("obliquity_deg")].push_back(row);
  }
  ASSERT_EQ(answers.records.size(), obliquities.size());
  for (std::size_t index = 0; index < obliquities.size(); ++index) {
    const std::vector<Record>& rows = rowsByObliquity[obliquities[index]];
    ASSERT_EQ(rows.size(), 6000U);
    EXPECT_EQ(answers.records[index], ScanAnswer(rows, obliquities[index], c.velocityFps))
        << "obliquity " << obliquities[index];
  }
}

// Each case reaches what it is there for.
TEST_P(Inverse, ReachesWhatTheCaseIsFor) {
  const InverseCase& c = GetParam();
  const CsvTable answers = Csv(With(c.shot, {"--obliquity", c.obliquitiesDeg, "--perforated-by",
                                             c.velocityFps, "--format", "csv"}));
  const std::string reaches = c.reaches;
  for (const Record& answer : answers.records) {
    const std::string where = "obliquity " + answer.at("obliquity_deg");
    EXPECT_EQ(answer.at("beyond_6_calibers"), reaches == "beyond" ? "true" : "false") << where;
    EXPECT_EQ(answer.at("thickest_perforated_cal").empty(), reaches == "thinnest") << where;
    EXPECT_EQ(answer.at("thinnest_stopping_cal").empty(), reaches == "beyond") << where;
    if (reaches == "thinnest") {
      EXPECT_EQ(answer.at("thinnest_stopping_cal"), "0.001") << where;
    }
    if (reaches == "beyond") {
      EXPECT_EQ(answer.at("thickest_perforated_cal"), "6") << where;
    }
    if (reaches == "equal") {
      EXPECT_EQ(answer.at("nbl_at_thickest_fps"), c.velocityFps) << where;
    }
    if (reaches == "shatter") {
      EXPECT_EQ(answer.at("thickest_perforated_cal"), "1.107") << where;
      EXPECT_EQ(answer.at("thinnest_stopping_cal"), "1.108") << where;
      EXPECT_GT(ReadFloat(answer.at("nbl_at_thinnest_stopping_fps")), 3500) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothNoses, Inverse, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(InverseFormats, JsonKeysAreTheCsvColumnsWithNullForEmptyCells) {
  for (const InverseCase& c : kCases) {
    const std::vector<std::string> arguments =
        With(c.shot, {"--obliquity", c.obliquitiesDeg, "--perforated-by", c.velocityFps});
    const CsvTable csv = Csv(With(arguments, {"--format", "csv"}));
    const nbl_table_test::TableRun jsonRun = RunTable(With(arguments, {"--format", "json"}));
    ASSERT_EQ(jsonRun.outcome, TableRunOutcome::kWritten) << jsonRun.err;
    const JsonValue json = ReadJson(jsonRun.out);
    EXPECT_EQ(json["program"].text, "nbl-table");
    EXPECT_EQ(json["inputs"]["perforated_by_fps"].text, c.velocityFps) << c.name;
    EXPECT_FALSE(json["inputs"].Has("thickness_from_cal")) << c.name;
    const JsonValue& rows = json["rows"];
    ASSERT_EQ(rows.items.size(), csv.records.size()) << c.name;
    ASSERT_EQ(json["derived"].items.size(), csv.records.size()) << c.name;
    for (std::size_t index = 0; index < rows.items.size(); ++index) {
      const JsonValue& row = rows.items[index];
      ASSERT_EQ(row.members.size(), kColumns.size()) << c.name;
      for (std::size_t column = 0; column < kColumns.size(); ++column) {
        const auto& [key, value] = row.members[column];
        const std::string& cell = csv.records[index].at(kColumns[column]);
        EXPECT_EQ(key, kColumns[column]) << c.name;
        if (cell.empty()) {
          EXPECT_EQ(value.type, JsonValue::Type::kNull) << c.name << " " << key;
        } else if (cell == "true" || cell == "false") {
          EXPECT_EQ(value.type, JsonValue::Type::kBool) << c.name << " " << key;
          EXPECT_EQ(value.boolean, cell == "true") << c.name << " " << key;
        } else {
          EXPECT_EQ(value.text, cell) << c.name << " " << key;
        }
      }
    }
  }
}

// The text's sentences for one obliquity, after its heading, each
// joined from the lines it is wrapped over (the others indented more).
std::vector<std::string> AnswerLines(const std::string& text, const std::string& obliquity) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  bool inside = false;
  for (std::string line; std::getline(stream, line);) {
    EXPECT_LE(line.size(), 80U) << line;
    if (line.starts_with("Obliquity ")) {
      inside = line.starts_with("Obliquity " + obliquity + " ");
    } else if (inside && line.starts_with("    ") && !lines.empty()) {
      lines.back() += " " + line.substr(4);
    } else if (inside && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(InverseFormats, TextSaysWhatIsPerforatedAndWhatStopsTheShot) {
  const nbl_table_test::TableRun run =
      RunTable({"--perforated-by", "1000", "--obliquity", "0,80"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  const CsvTable csv = Csv({"--perforated-by", "1000", "--obliquity", "0,80", "--format", "csv"});
  EXPECT_TRUE(run.out.starts_with(
      "Full flat nose: diameter 3 in, weight 13 lb, quality 1, density 0.2833 lb/in3,\n"
      "  shatter thickness at right angles 0.8 cal, striking velocity 1000 ft/s\n"))
      << run.out;
  EXPECT_NE(run.out.find("\nObliquity 0 deg: shatter thickness 0.8 cal = 2.4 in\n"),
            std::string::npos);
  for (const Record& answer : csv.records) {
    const std::string& obliquity = answer.at("obliquity_deg");
    EXPECT_EQ(AnswerLines(run.out, obliquity),
              (std::vector<std::string>{
                  "  Every plate up to " + answer.at("thickest_perforated_cal") + " cal = " +
                      answer.at("thickest_perforated_in") + " in (NBL " +
                      answer.at("nbl_at_thickest_fps") + " ft/s) is perforated.",
                  "  The next, " + answer.at("thinnest_stopping_cal") + " cal = " +
                      answer.at("thinnest_stopping_in") + " in (NBL " +
                      answer.at("nbl_at_thinnest_stopping_fps") + " ft/s), stops the shot.",
                  "  No thicker plate up to 6 cal is perforated again."}))
        << run.out;
  }
}

TEST(InverseFormats, TextSaysPlainlyWhenEvenTheThinnestPlateStopsTheShot) {
  const nbl_table_test::TableRun run = RunTable({"--perforated-by", "100"});
  const Record answer = Csv({"--perforated-by", "100", "--format", "csv"}).records.at(0);
  ASSERT_EQ(answer.at("thinnest_stopping_cal"), "0.001");
  EXPECT_EQ(AnswerLines(run.out, "0"),
            (std::vector<std::string>{
                "  Even the thinnest plate, 0.001 cal = 0.003 in (NBL " +
                    answer.at("nbl_at_thinnest_stopping_fps") + " ft/s), stops the shot.",
                "  No thicker plate up to 6 cal is perforated again."}))
      << run.out;
}

TEST(InverseFormats, TextSaysWhenNoPlateStopsTheShotAndNamesTheCeiling) {
  const nbl_table_test::TableRun beyond =
      RunTable({"--perforated-by", "500", "--weight", "1000"});
  EXPECT_EQ(AnswerLines(beyond.out, "0").back(), "  No plate up to 6 cal stops the shot.")
      << beyond.out;
  const nbl_table_test::TableRun ceiling =
      RunTable({"--perforated-by", "3500", "--nose", "tapered"});
  const std::vector<std::string> lines = AnswerLines(ceiling.out, "0");
  ASSERT_EQ(lines.size(), 3U) << ceiling.out;
  EXPECT_TRUE(lines[1].starts_with("  The next, 1.108 cal = 3.324 in (NBL ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(" ft/s, above the 3500 ft/s ceiling), stops the shot."))
      << lines[1];
}

// No shot within the model's ranges has been found whose NBL falls back
// below the velocity past the first stopping plate, so the sentence is
// checked on an answer made by hand.
TEST(InverseFormats, TextSaysWhenAThickerPlateIsPerforatedAgain) {
  PerforationSet set;
  set.request.perforatedByFps = 1000;
  ObliquityAnswer& obliquity = set.answers.emplace_back();
  obliquity.run.diameterIn = 3;
  obliquity.run.obliquityDeg = 30;
  obliquity.answer.velocityFps = 1000;
  obliquity.answer.thinnestStopping = nbl::GridPlate{0.001f, 0.003f, 1200};
  obliquity.answer.perforatedAgain = nbl::GridPlate{0.75f, 2.25f, 990};
  OutputText text(nullptr);
  WritePerforation(text, set, OutputFormat::kText);
  EXPECT_EQ(AnswerLines(text.Text(), "30"),
            (std::vector<std::string>{
                "  Even the thinnest plate, 0.001 cal = 0.003 in (NBL 1200 ft/s), stops the "
                "shot.",
                "  A thicker plate is perforated again, the first at 0.75 cal = 2.25 in (NBL "
                "990 ft/s)."}))
      << text.Text();
  OutputText csv(nullptr);
  WritePerforation(csv, set, OutputFormat::kCsv);
  EXPECT_EQ(ReadCsv(csv.Text()).records.at(0).at("perforated_again"), "true");
}

// Absurd inputs that would take the diameter past the model's range (1e38
// inches) or overflow the NBL (a quality of 1e38) are refused before any
// answer.
TEST(InverseFormats, AbsurdInputsAreRefused) {
  const std::pair<const char*, const char*> refusals[] = {
      {"--diameter", "1e+38 is beyond the model's range"},
      {"--quality", "1e+38 is too large: its figures overflow"}};
  for (const auto& [option, refusal] : refusals) {
    const std::vector<std::string> arguments = {option, "1e38", "--perforated-by", "1000"};
    for (const char* format : {"text", "csv", "json"}) {
      const nbl_table_test::TableRun run = RunTable(With(arguments, {"--format", format}));
      EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << option << " " << format;
      EXPECT_EQ(run.out, "") << option << " " << format;
      EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    }
  }
}

// A value that reached the writers as an infinity would be written as an
// overflow, empty or null, never inf or nan: an answer with infinite
// inches and NBL put in by hand.
TEST(InverseFormats, OverflowsAreWrittenAsOverflowEmptyOrNull) {
  PerforationSet set =
      ComputePerforation(nbl_table_test::RequestOf({"--perforated-by", "1000"})).value();
  nbl::PerforationAnswer& answer = set.answers.front().answer;
  ASSERT_TRUE(answer.thickestPerforated && answer.thinnestStopping);
  answer.thickestPerforated->thicknessIn = std::numeric_limits<float>::infinity();
  answer.thinnestStopping->nblActualFps = std::numeric_limits<float>::infinity();
  const std::string text = nbl_table_test::Written(set, OutputFormat::kText);
  const std::string csv = nbl_table_test::Written(set, OutputFormat::kCsv);
  const std::string json = nbl_table_test::Written(set, OutputFormat::kJson);
  for (const std::string& output : {text, csv, json}) {
    for (const char* word : {"inf", "nan", "Inf", "NaN"}) {
      EXPECT_EQ(output.find(word), std::string::npos) << output;
    }
  }
  const Record row = ReadCsv(csv).records.at(0);
  EXPECT_EQ(row.at("thickest_perforated_in"), "");
  EXPECT_EQ(row.at("nbl_at_thinnest_stopping_fps"), "");
  EXPECT_NE(text.find(" = overflow in (NBL "), std::string::npos) << text;
}

TEST(InverseUsage, PlatesAndATableVelocityExcludeIt) {
  const std::pair<std::vector<std::string>, std::string> kExcluded[] = {
      {{"--perforated-by", "1000", "--thickness", "0:1:0.1"}, "--thickness"},
      {{"--plate", "0.5", "--perforated-by", "1000"}, "--plate"},
      {{"--perforated-by", "1000", "--velocity", "1000"}, "--velocity"},
      {{"--perforated-by", "1000", "--plot", "chart.svg"}, "--plot"},
  };
  for (const auto& [arguments, other] : kExcluded) {
    const nbl_table_test::TableRun run = RunTable(arguments);
    EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << other;
    EXPECT_EQ(run.out, "") << other;
    EXPECT_TRUE(run.err.starts_with("nbl-table: --perforated-by and " + other +
                                    " exclude each other (accepted: one of them)\n"))
        << run.err;
  }
}

TEST(InverseUsage, VelocityIsAWholeNumberFrom1To3500) {
  const char* kBad[] = {"0", "-1", "3501", "1500.5", "nan", "inf", "abc", ""};
  for (const char* value : kBad) {
    const nbl_table_test::TableRun run = RunTable({"--perforated-by=" + std::string(value)});
    EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << value;
    EXPECT_EQ(run.out, "") << value;
    const bool number = std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-';
    const std::string problem = !number                       ? "is not a number"
                                : std::string(value) == "1500.5" ? "is not a whole number"
                                                                 : "is out of range";
    EXPECT_TRUE(run.err.starts_with("nbl-table: --perforated-by: '" + std::string(value) +
                                    "' " + problem +
                                    " (accepted: feet/second, a whole number from 1 to 3500)\n"))
        << run.err;
  }
  for (const char* value : {"1", "3500"}) {
    EXPECT_EQ(RunTable({"--perforated-by", value, "--format", "csv"}).outcome, TableRunOutcome::kWritten) << value;
  }
}

}  // namespace
