// nbl-table against the dialogue it must agree with: the same inputs are
// typed into corvane or tessary (in-process, with the real models, one run
// per obliquity) and given to nbl-table --format csv, and every number the
// dialogue shows must come out of the CSV with the same digits.
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "frame/driver.h"
#include "frame/number_form.h"
#include "frame/scripted_console.h"
#include "tests/support/dialogue_tables.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::CsvTable;
using nbl_table_test::ReadCsv;
using nbl_table_test::ReadFloat;
using nbl_table_test::RunTable;
using dialogue_tables::DialogueRow;
using dialogue_tables::DialogueRun;
using dialogue_tables::ReadDialogueTables;

enum class Program { kCorvane, kTessary };

// Runs a whole dialogue of the program on the script, with its real model.
std::string RunDialogue(Program program, const std::string& script) {
  CorvaneModel corvane;
  TessaryModel tessary;
  const ProgramProfile profile = program == Program::kCorvane
                                     ? CorvaneProfile(CorvaneModelHooks(corvane))
                                     : TessaryProfile(TessaryModelHooks(tessary));
  ScriptedConsole console(script);
  EXPECT_EQ(RunProgram(profile, console), 0) << "the script must end with N";
  return console.Transcript();
}

// A number as the dialogue shows it: FormatNumber's form with the trailing
// blank; csv values are written back into that form for the comparison.
std::string Shown(const std::string& csvCell) { return FormatNumber(ReadFloat(csvCell)); }

struct TableCase {
  const char* name;
  Program program;
  std::string diameterIn, weightLb, quality, shatterCal;  // empty: keep the default
  std::vector<std::string> obliquitiesDeg;
  std::string fromCal, toCal, stepCal;
};

// The dialogue: a first multi-plate run with every value typed, then one
// run per further obliquity that keeps every value but the obliquity.
std::string MultiPlateScript(const TableCase& c) {
  std::string script = "S";
  script += c.diameterIn + "\n" + c.weightLb + "\n" + "N";
  script += c.fromCal + "\n" + c.toCal + "\n" + c.stepCal + "\n";
  script += "\n" + c.quality + "\n" + "1000\n";
  for (std::size_t index = 0; index < c.obliquitiesDeg.size(); ++index) {
    if (index > 0) script += "Y\n\nN\n\n\n\n\n\n";  // keep all, multi-plate again
    script += c.obliquitiesDeg[index] + "\n" + c.shatterCal + "\n";
    script += "C";  // the page pause, when the table has one; dropped otherwise
  }
  return script + "N";
}

std::vector<std::string> TableArguments(const TableCase& c) {
  std::vector<std::string> arguments = {
      "--nose", c.program == Program::kCorvane ? "full" : "tapered", "--format", "csv",
      "--thickness", c.fromCal + ":" + c.toCal + ":" + c.stepCal};
  const auto add = [&arguments](const char* option, const std::string& value) {
    if (value.empty()) return;
    arguments.emplace_back(option);
    arguments.push_back(value);
  };
  add("--diameter", c.diameterIn);
  add("--weight", c.weightLb);
  add("--quality", c.quality);
  add("--shatter", c.shatterCal);
  std::string obliquities;
  for (const std::string& obliquity : c.obliquitiesDeg) {
    obliquities += (obliquities.empty() ? "" : ",") + obliquity;
  }
  add("--obliquity", obliquities);
  return arguments;
}

const TableCase kTableCases[] = {
    // From 0 calibers (a plate the model never sees), over 25 rows (the
    // pause), through the shatter thickness.
    {"corvane_defaults", Program::kCorvane, "", "", "", "", {"0", "15", "30", "45", "60", "80"},
     "0", "2", "0.05"},
    // A step that does not divide the range (the last plate is exactly TO),
    // and a diameter whose plates need rounding to 0.001 inch.
    {"corvane_large_shell", Program::kCorvane, "7.37", "260", "1.2", "1", {"20", "52.5", "70"},
     "0.1", "1.5", "0.013"},
    // Far past the ceiling: the dialogue stops, the CSV goes on.
    {"corvane_past_ceiling", Program::kCorvane, "2", "4", "1.5", "", {"0", "60"}, "1", "6",
     "0.25"},
    {"tessary_defaults", Program::kTessary, "", "", "", "", {"0", "10", "30", "45", "60", "80"},
     "0", "2", "0.05"},
    {"tessary_other_shell", Program::kTessary, "4.7", "70", "0.9", "1.3", {"7.5", "44.99", "50"},
     "0.025", "1.4", "0.07"},
    {"tessary_past_ceiling", Program::kTessary, "2", "4", "1.5", "", {"0", "45"}, "1", "6",
     "0.25"},
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TableAgreement : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableAgreement, EveryRowOfTheDialogueHasTheSameNumbersInTheCsv) {
  const TableCase& c = GetParam();
  const std::vector<DialogueRun> runs =
      ReadDialogueTables(RunDialogue(c.program, MultiPlateScript(c)));
  const nbl_table_test::TableRun table = RunTable(TableArguments(c));
  ASSERT_EQ(table.outcome, TableRunOutcome::kWritten) << table.err;
  const CsvTable csv = ReadCsv(table.out);
  ASSERT_EQ(runs.size(), c.obliquitiesDeg.size());

  std::size_t record = 0;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::string& obliquity = c.obliquitiesDeg[run];
    // The CSV has every plate of the range; the dialogue stops early only
    // at the first row where both limits are above the ceiling.
    std::size_t plates = 0;
    while (record + plates < csv.records.size() &&
           ReadFloat(csv.records[record + plates].at("obliquity_deg")) == ReadFloat(obliquity)) {
      ++plates;
    }
    ASSERT_GE(plates, runs[run].rows.size()) << "obliquity " << obliquity;
    if (!runs[run].stopped) {
      EXPECT_EQ(plates, runs[run].rows.size()) << "obliquity " << obliquity;
    }
    for (std::size_t index = 0; index < runs[run].rows.size(); ++index) {
      const DialogueRow& shown = runs[run].rows[index];
      const std::map<std::string, std::string>& row = csv.records[record + index];
      const std::string where = "obliquity " + obliquity + ", row " + std::to_string(index + 1);
      EXPECT_EQ(Shown(row.at("thickness_cal")), shown.thicknessCal) << where;
      EXPECT_EQ(Shown(row.at("thickness_in")), shown.thicknessIn) << where;
      EXPECT_EQ(row.at("shattered") == "true", shown.shattered) << where;
      EXPECT_EQ(row.at("sts_shattered") == "true", shown.stsShattered) << where;
      EXPECT_EQ(row.at("above_ceiling_actual") == "true", !shown.nblActual) << where;
      EXPECT_EQ(row.at("above_ceiling_sts") == "true", !shown.nblSts) << where;
      if (shown.nblActual) {
        EXPECT_EQ(Shown(row.at("nbl_actual_fps")), *shown.nblActual) << where;
      } else {
        EXPECT_GT(ReadFloat(row.at("nbl_actual_fps")), 3500) << where;
      }
      if (shown.nblSts) {
        EXPECT_EQ(Shown(row.at("nbl_sts_fps")), *shown.nblSts) << where;
      } else {
        EXPECT_GT(ReadFloat(row.at("nbl_sts_fps")), 3500) << where;
      }
    }
    if (runs[run].stopped) {
      const std::map<std::string, std::string>& last =
          csv.records[record + runs[run].rows.size() - 1];
      EXPECT_EQ(last.at("above_ceiling_actual"), "true");
      EXPECT_EQ(last.at("above_ceiling_sts"), "true");
    }
    record += plates;
  }
  EXPECT_EQ(record, csv.records.size());
}

INSTANTIATE_TEST_SUITE_P(BothNoses, TableAgreement, ::testing::ValuesIn(kTableCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The cases above must reach what they are there for.
TEST(TableAgreementCases, CoverThePauseTheStopAndShatteredRows) {
  const std::vector<DialogueRun> defaults =
      ReadDialogueTables(RunDialogue(Program::kCorvane, MultiPlateScript(kTableCases[0])));
  EXPECT_GT(defaults.front().rows.size(), 25U);
  EXPECT_TRUE(defaults.front().rows.back().shattered);
  for (const TableCase& pastCeiling : {kTableCases[2], kTableCases[5]}) {
    const std::vector<DialogueRun> runs =
        ReadDialogueTables(RunDialogue(pastCeiling.program, MultiPlateScript(pastCeiling)));
    EXPECT_TRUE(runs.front().stopped) << pastCeiling.name;
  }
}

// ------------------------------------------------- the single-plate report

struct ReportCase {
  const char* name;
  Program program;
  std::string diameterIn, weightLb, thicknessIn, plateCal, velocity;
  std::vector<std::string> obliquitiesDeg;
};

// The report's lines and the CSV column each must match.
struct ReportLine {
  const char* label;
  const char* column;
};
constexpr ReportLine kReportLines[] = {
    {"Navy Ballistic Limit =", "nbl_actual_fps"},
    {"**** Energy Density =", "energy_density_ftlb_per_in3"},
    {"**** Energy Density X COS(OB)^2 =", "energy_density_cos2_ftlb_per_in3"},
    {"Exit Angle (Degrees) =", "exit_angle_deg"},
    {" Plug Weight (Pounds) =", "plug_weight_lb"},
    {"Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) =",
     "plug_velocity_fps"},
    {"Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) =",
     "projectile_velocity_fps"},
};

// Each run's report: the number after each label, and the verdicts.
struct DialogueReport {
  std::map<std::string, std::string> numbers;  // by CSV column
  bool shattered = false;
  bool aboveCeiling = false;
  bool noHole = false;
};

std::vector<DialogueReport> ReadDialogueReports(const std::string& transcript) {
  std::vector<DialogueReport> reports;
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("FINAL RESULTS") != std::string::npos) reports.emplace_back();
    if (reports.empty()) continue;
    DialogueReport& report = reports.back();
    if (line.starts_with("Projectile shattered")) report.shattered = true;
    if (line.starts_with("No penetration possible")) report.aboveCeiling = true;
    if (line.starts_with("No hole through plate.")) report.noHole = true;
    for (const ReportLine& shown : kReportLines) {
      const std::size_t at = line.find(shown.label);
      if (at == std::string::npos) continue;
      // The number: its sign place, digits, one blank; a unit may follow.
      const std::string rest = line.substr(at + std::string(shown.label).size());
      report.numbers[shown.column] = rest.substr(0, rest.find(' ', 1) + 1);
    }
  }
  return reports;
}

// A first single-plate run with the values typed, then one run per further
// obliquity keeping the rest.
std::string SinglePlateScript(const ReportCase& c) {
  std::string script = "S" + c.diameterIn + "\n" + c.weightLb + "\nY" + c.thicknessIn +
                       "\n\n\n" + c.velocity + "\n";
  for (std::size_t index = 0; index < c.obliquitiesDeg.size(); ++index) {
    if (index > 0) script += "Y\n\nY\n\n\n\n";
    script += c.obliquitiesDeg[index] + "\n\n";
  }
  return script + "N";
}

// The thickness typed in inches is chosen so that calibers x D gives it
// back: nbl-table takes the plate in calibers.
const ReportCase kReportCases[] = {
    {"corvane_holed_and_turned", Program::kCorvane, "3", "13", "1.65", "0.55", "1000",
     {"0", "0.004", "20", "45", "60", "80"}},
    {"corvane_shattered", Program::kCorvane, "3", "13", "2.7", "0.9", "2600", {"0", "30", "70"}},
    {"corvane_no_hole", Program::kCorvane, "4", "30", "2", "0.5", "600", {"0", "40"}},
    {"corvane_above_ceiling", Program::kCorvane, "3", "13", "18", "6", "3500", {"0"}},
    {"corvane_heavy_plug_rebounds", Program::kCorvane, "3", "10", "6", "2", "3500", {"0", "10"}},
    {"tessary_holed_and_turned", Program::kTessary, "3", "13", "1.65", "0.55", "1200",
     {"0", "20", "45", "60", "80"}},
    {"tessary_shattered", Program::kTessary, "6", "105", "7.2", "1.2", "3000", {"0", "25"}},
    {"tessary_no_hole", Program::kTessary, "4", "30", "2", "0.5", "500", {"30"}},
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class ReportAgreement : public ::testing::TestWithParam<ReportCase> {};

// Every figure of each dialogue report in the CSV row of its obliquity.
void ExpectReportsInCsv(const ReportCase& c, const std::vector<DialogueReport>& reports,
                        const CsvTable& csv) {
  ASSERT_EQ(reports.size(), c.obliquitiesDeg.size());
  ASSERT_EQ(csv.records.size(), reports.size());
  for (std::size_t index = 0; index < reports.size(); ++index) {
    const DialogueReport& report = reports[index];
    const std::map<std::string, std::string>& row = csv.records[index];
    const std::string where = "obliquity " + c.obliquitiesDeg[index];
    EXPECT_EQ(row.at("shattered") == "true", report.shattered) << where;
    EXPECT_EQ(row.at("above_ceiling_actual") == "true", report.aboveCeiling) << where;
    EXPECT_EQ(row.at("hole") == "true", !report.aboveCeiling && !report.noHole) << where;
    for (const ReportLine& shown : kReportLines) {
      const auto found = report.numbers.find(shown.column);
      if (found == report.numbers.end() && std::string_view(shown.column) == "nbl_actual_fps") {
        EXPECT_TRUE(report.aboveCeiling) << where;
        EXPECT_GT(ReadFloat(row.at(shown.column)), 3500) << where;
      } else if (found == report.numbers.end()) {
        EXPECT_EQ(row.at(shown.column), "") << where << ", " << shown.column;
      } else {
        EXPECT_EQ(Shown(row.at(shown.column)), found->second) << where << ", " << shown.column;
      }
    }
  }
}

std::string Obliquities(const ReportCase& c) {
  std::string obliquities;
  for (const std::string& obliquity : c.obliquitiesDeg) {
    obliquities += (obliquities.empty() ? "" : ",") + obliquity;
  }
  return obliquities;
}

// nbl-table's CSV for the case, with the plate given by `plateOption`.
CsvTable ReportCsv(const ReportCase& c, const char* plateOption, const std::string& plate) {
  const nbl_table_test::TableRun table = RunTable(
      {"--nose", c.program == Program::kCorvane ? "full" : "tapered", "--diameter", c.diameterIn,
       "--weight", c.weightLb, plateOption, plate, "--velocity", c.velocity, "--obliquity",
       Obliquities(c), "--format", "csv"});
  EXPECT_EQ(table.outcome, TableRunOutcome::kWritten) << table.err;
  return ReadCsv(table.out);
}

TEST_P(ReportAgreement, TheReportColumnsHoldTheSingleRunsFigures) {
  const ReportCase& c = GetParam();
  const std::vector<DialogueReport> reports =
      ReadDialogueReports(RunDialogue(c.program, SinglePlateScript(c)));
  ExpectReportsInCsv(c, reports, ReportCsv(c, "--plate", c.plateCal));
}

INSTANTIATE_TEST_SUITE_P(BothNoses, ReportAgreement, ::testing::ValuesIn(kReportCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Plates typed in inches whose calibers do not give the inches back
// (T / D rounded to 0.001, times D, is not T): --plate-in must still give
// the dialogue's report for the thickness typed. plateCal is unused.
const ReportCase kInchCases[] = {
    // A 16-inch shell against 13 inches: 0.8125 calibers round to 0.813,
    // whose inches would be 13.008.
    {"corvane_battleship", Program::kCorvane, "16", "2700", "13", "", "1500", {"0", "30", "60"}},
    {"corvane_rounded_entry", Program::kCorvane, "7.37", "260", "5.0004", "", "1800",
     {"0", "45"}},
    {"corvane_no_hole", Program::kCorvane, "4", "30", "2.001", "", "600", {"0", "40"}},
    {"tessary_cruiser", Program::kTessary, "6", "105", "7.3", "", "2400", {"0", "25", "50"}},
    {"tessary_thin_plate", Program::kTessary, "4.7", "70", "0.35", "", "900", {"0", "70"}},
};

class InchAgreement : public ::testing::TestWithParam<ReportCase> {};

TEST_P(InchAgreement, PlatesInInchesGiveTheDialoguesReportForTheTypedThickness) {
  const ReportCase& c = GetParam();
  const std::vector<DialogueReport> reports =
      ReadDialogueReports(RunDialogue(c.program, SinglePlateScript(c)));
  const CsvTable csv = ReportCsv(c, "--plate-in", c.thicknessIn);
  ExpectReportsInCsv(c, reports, csv);
  // The thickness columns show the plate as the entry keeps it: the inches
  // typed, rounded to 0.001, and their calibers, T / D rounded to 0.001.
  const double typedIn = std::stod(c.thicknessIn);
  const double diameterIn = std::stod(c.diameterIn);
  for (const auto& row : csv.records) {
    EXPECT_EQ(ReadFloat(row.at("thickness_in")),
              static_cast<float>(std::round(typedIn * 1000) / 1000))
        << c.name;
    EXPECT_EQ(ReadFloat(row.at("thickness_cal")),
              static_cast<float>(std::round(typedIn / diameterIn * 1000) / 1000))
        << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothNoses, InchAgreement, ::testing::ValuesIn(kInchCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The worked example of the battleship: 13 inches at 30 degrees and 1500
// feet/second give NBL 480 and a plug of 1132.404 pounds, where the same
// plate as 0.812 calibers (12.992 inches) gives 479 and 1131.738.
TEST(InchAgreement, TheBattleshipPlateHasTheDialoguesFigures) {
  const auto row = [](const char* option, const char* plate) {
    const nbl_table_test::TableRun table =
        RunTable({"--diameter", "16", "--weight", "2700", option, plate, "--obliquity", "30",
                  "--velocity", "1500", "--format", "csv"});
    return ReadCsv(table.out).records.at(0);
  };
  const auto inches = row("--plate-in", "13");
  EXPECT_EQ(inches.at("nbl_actual_fps"), "480");
  EXPECT_EQ(inches.at("plug_weight_lb"), "1132.404");
  const auto calibers = row("--plate", "0.812");
  EXPECT_EQ(calibers.at("nbl_actual_fps"), "479");
  EXPECT_EQ(calibers.at("plug_weight_lb"), "1131.738");
}

}  // namespace
