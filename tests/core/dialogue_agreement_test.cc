// The core against the dialogue it must agree with: the same inputs are
// typed into corvane or tessary (in-process, with their real profiles and
// models) and given to the core, and every number the dialogue prints must
// be the core's value in the dialogue's number form. Cases cover both
// noses, shatter, the 3500 ceiling, a plate of 0 calibers, no hole and a
// rebounding projectile.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "core/nbl_core.h"
#include "frame/driver.h"
#include "frame/number_form.h"
#include "frame/scripted_console.h"
#include "tests/support/dialogue_tables.h"

namespace {

using dialogue_tables::DialogueRow;
using dialogue_tables::DialogueRun;
using dialogue_tables::ReadDialogueTables;

// Plays a typed script through one of the two dialogue programs and returns what it printed, which
// the tests then compare with the core's answers. Single-plate tests look numbers up by their
// labels and share one checker, which also records which kinds of report have turned up; the table
// test reads parsed rows instead. Core values go through FormatNumber first, so the comparison is
// between texts as printed, not between floats. A script has to answer the prompts in order and
// end with N.
std::string RunDialogue(nbl::Nose nose, const std::string& script) {
  CorvaneModel corvane;
  TessaryModel tessary;
  const ProgramProfile profile = nose == nbl::Nose::kFullFlat
                                     ? CorvaneProfile(CorvaneModelHooks(corvane))
                                     : TessaryProfile(TessaryModelHooks(tessary));
  ScriptedConsole console(script);
  // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
  // After a failed run the transcript is still returned and the caller's checks go on.
  EXPECT_EQ(RunProgram(profile, console), 0) << "the script must end with N";
  return console.Transcript();
}

// The number after `label` on the first line that holds it, in the
// dialogue's form with its trailing blank; empty when no line holds it.
std::optional<std::string> Shown(const std::string& transcript, const std::string& label) {
  // The first line with the label wins, so a label must be long enough to tell its line from
  // earlier ones.
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + label.size());
    // The search starts at 1 because a blank at position 0 belongs to the number: from " 480 ft"
    // it finds the blank at 4 and returns " 480 ". A number that ends its line gets the same
    // closing blank, so both compare equal to FormatNumber's text.
    const std::size_t end = rest.find(' ', 1);
    return rest.substr(0, end == std::string::npos ? rest.size() : end) + " ";
  }
  return std::nullopt;
}

bool Contains(const std::string& transcript, const std::string& text) {
  return transcript.find(text) != std::string::npos;
}

// The dialogue is given the plate in inches and the core in calibers. The inch entry rounds to
// 0.001, so the product has to be whole thousandths for both to mean the same plate: 0.55 x 3 =
// 1.65.
struct ReportCase {
  const char* name;
  nbl::Nose nose;
  double diameterIn, weightLb, quality, obliquityDeg;
  double plateCal;  // plateCal x diameter is a whole number of thousandths
  double velocityFps;
};

// Every value typed: diameter, weight, Y, the plate in inches, density
// kept, quality, velocity, obliquity, shatter thickness kept, then N.
std::string SinglePlateScript(const ReportCase& c) {
  // The first case becomes S3, 13, Y1.65, an empty line, 1, 1000, 0, an empty line and N. An empty
  // line keeps the default. S, Y and N take no newline of their own, so the next answer follows
  // directly.
  std::ostringstream script;
  // Nine digits keep more than the stream's default six, yet hide the double's error in the
  // product, so 0.55 x 3 is typed as 1.65.
  script.precision(9);
  script << "S" << c.diameterIn << "\n" << c.weightLb << "\nY" << c.plateCal * c.diameterIn
         << "\n\n" << c.quality << "\n" << c.velocityFps << "\n" << c.obliquityDeg << "\n\nN";
  return script.str();
}

// An absent value can't match by accident: what Shown returns ends in a blank, and "(none)" does
// not. A figure the core leaves out therefore fails the comparison, even when the dialogue omits
// its line too.
std::string Form(const std::optional<float>& value) {
  return value ? FormatNumber(*value) : std::string("(none)");
}

// The names are labels for failure messages. What a case really produced is recorded in
// ReportKinds, so after changing a figure here, check that rebound, ceiling, no hole and shattered
// hole still occur.
const ReportCase kReportCases[] = {
    {"full_typical", nbl::Nose::kFullFlat, 3, 13, 1, 0, 0.55, 1000},
    {"full_oblique_hole", nbl::Nose::kFullFlat, 3, 13, 1, 30, 0.3, 1500},
    {"full_shattered_hole", nbl::Nose::kFullFlat, 3, 13, 1, 0, 1, 3000},
    {"full_no_hole", nbl::Nose::kFullFlat, 3, 13, 1, 45, 0.5, 500},
    {"full_above_ceiling", nbl::Nose::kFullFlat, 3, 13, 1, 60, 2, 3500},
    {"full_rebound", nbl::Nose::kFullFlat, 3, 1, 0.3, 20, 0.3, 3500},
    {"full_high_obliquity", nbl::Nose::kFullFlat, 8, 250, 0.8, 80, 0.1, 3500},
    {"tapered_typical", nbl::Nose::kTaperedFlat, 3, 13, 1, 20, 0.55, 1200},
    {"tapered_shattered_hole", nbl::Nose::kTaperedFlat, 3, 13, 1, 0, 1.2, 3400},
    {"tapered_no_hole", nbl::Nose::kTaperedFlat, 3, 13, 1, 45, 0.5, 500},
    {"tapered_above_ceiling", nbl::Nose::kTaperedFlat, 3, 13, 1, 60, 2, 3500},
    {"tapered_rebound", nbl::Nose::kTaperedFlat, 6, 10, 1, 20, 0.3, 3500},
    {"tapered_high_obliquity", nbl::Nose::kTaperedFlat, 14, 1500, 1.1, 80, 0.25, 3000},
};

// What a single-plate report shows, as the dialogue's transcript shows it.
struct ReportKinds {
  // Flags are set and never cleared, so one object gathers the kinds over a whole test. A case of
  // either nose is enough to set a flag.
  bool rebound = false, aboveCeiling = false, noHole = false, shatteredHole = false;
};

// Every number and verdict of the dialogue's single-plate report is the
// core's report in the dialogue's number form.
void ExpectReportShown(const std::string& transcript, const nbl::PlateReport& report,
                       double velocityFps, ReportKinds& seen) {
  // A label missing from the transcript gives an empty optional, which equals no string, so a line
  // that was not printed fails like a wrong number.
  EXPECT_EQ(Shown(transcript, "Plate Thickness (Calibers):"),
            FormatNumber(report.limits.thicknessCal));
  EXPECT_EQ(Shown(transcript, "THICKNESS CALIBERS ="), FormatNumber(report.limits.thicknessCal));
  EXPECT_EQ(Shown(transcript, "THICKNESS INCHES ="), FormatNumber(report.limits.thicknessIn));
  EXPECT_EQ(Contains(transcript, "Projectile shattered"), report.limits.shattered);
  EXPECT_EQ(Contains(transcript, "No penetration possible -- NBL > 3500"), report.aboveCeiling);
  // The ceiling itself is still within range: a limit of exactly 3500 is reported, and anything
  // greater is not.
  EXPECT_EQ(report.aboveCeiling, report.limits.nblActualFps > 3500);
  if (report.aboveCeiling) {
    seen.aboveCeiling = true;
    // Above the ceiling the report ends here. The core must leave these figures empty, and the
    // remaining labels are not looked up.
    EXPECT_FALSE(report.energyDensityFtlbPerIn3 || report.hole || report.exitAngleDeg);
    return;
  }
  EXPECT_EQ(Shown(transcript, "Navy Ballistic Limit ="), FormatNumber(report.limits.nblActualFps));
  // The equals sign in the label keeps this apart from the COS(OB)^2 line, which starts with the
  // same words.
  EXPECT_EQ(Shown(transcript, "**** Energy Density ="), Form(report.energyDensityFtlbPerIn3));
  EXPECT_EQ(Shown(transcript, "**** Energy Density X COS(OB)^2 ="),
            Form(report.energyDensityCos2FtlbPerIn3));
  EXPECT_EQ(Contains(transcript, "No hole through plate."), !report.hole);
  // A striking velocity equal to the limit already makes a hole.
  EXPECT_EQ(report.hole, velocityFps >= report.limits.nblActualFps);
  if (!report.hole) {
    seen.noHole = true;
    EXPECT_FALSE(report.exitAngleDeg || report.plugWeightLb || report.plugVelocityFps);
    return;
  }
  EXPECT_EQ(Shown(transcript, "Exit Angle (Degrees) ="), Form(report.exitAngleDeg));
  EXPECT_EQ(Shown(transcript, "Plug Weight (Pounds) ="), Form(report.plugWeightLb));
  // The plug's and the projectile's velocity lines share the words from "Velocity in Exit Angle
  // Direction" onward, so the full label is needed to pick the right one.
  EXPECT_EQ(Shown(transcript, "Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) ="),
            Form(report.plugVelocityFps));
  EXPECT_EQ(Shown(transcript,
                  "Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) ="),
            Form(report.projectileVelocityFps));
  // A negative remaining velocity means the projectile comes back from the plate.
  if (report.projectileVelocityFps && *report.projectileVelocityFps < 0) seen.rebound = true;
  // Reached only when there is a hole, so a shattered shot that fails to get through does not
  // count here.
  if (report.limits.shattered) seen.shatteredHole = true;
}

TEST(CoreAgreesWithDialogue, SinglePlateReports) {
  ReportKinds seen;
  for (const ReportCase& c : kReportCases) {
    SCOPED_TRACE(c.name);
    const std::string transcript = RunDialogue(c.nose, SinglePlateScript(c));
    // Density and shatter thickness stay at the nose's defaults, to match the empty lines in the
    // script.
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.diameterIn = c.diameterIn;
    shot.weightLb = c.weightLb;
    shot.plateQuality = c.quality;
    shot.obliquityDeg = c.obliquityDeg;
    const nbl::Result<nbl::PlateReport> answer = nbl::ReportPlate(shot, c.plateCal, c.velocityFps);
    // A refusal ends the whole test, not just this case, because the next line needs the value.
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    ExpectReportShown(transcript, answer.value(), c.velocityFps, seen);
  }
  EXPECT_TRUE(seen.rebound) << "the cases must include a projectile that rebounds";
  // Each kind of report appears among the cases.
  EXPECT_TRUE(seen.aboveCeiling && seen.noHole && seen.shatteredHole);
}

// Here both sides take inches, so the plate need not be a round number of calibers.
struct InchCase {
  const char* name;
  nbl::Nose nose;
  double diameterIn, weightLb, quality, obliquityDeg;
  // Kept as text so that the dialogue gets exactly these characters and the core the same decimal
  // through stod. "2.4996" is kept as 2.5 inches and "2.4994" as 2.499. The extremes are 0.007 / 7
  // = 0.001 caliber and 42 / 7 = 6 calibers.
  const char* plateIn;  // as typed: rounded to 0.001 inch by the entry
  double velocityFps;
};

// Plates whose inches are not calibers x diameter: 13 inches on 16 is
// 0.8125 caliber, kept as 0.813 while the report reads 13 inches.
const InchCase kInchCases[] = {
    {"full_16in_13in", nbl::Nose::kFullFlat, 16, 2700, 1, 30, "13", 1500},
    {"tapered_16in_13in", nbl::Nose::kTaperedFlat, 16, 2700, 1, 30, "13", 1500},
    {"full_rounded_up", nbl::Nose::kFullFlat, 6, 105, 0.9, 20, "2.4996", 1800},
    {"tapered_rounded_down", nbl::Nose::kTaperedFlat, 6, 105, 0.9, 20, "2.4994", 1800},
    {"full_thinnest", nbl::Nose::kFullFlat, 7, 130, 1, 0, "0.007", 400},
    {"tapered_thickest", nbl::Nose::kTaperedFlat, 7, 130, 1, 0, "42", 3500},
    {"full_no_hole", nbl::Nose::kFullFlat, 8, 260, 1, 45, "4.333", 600},
    {"tapered_no_hole", nbl::Nose::kTaperedFlat, 8, 260, 1, 45, "4.333", 600},
    {"full_rebound", nbl::Nose::kFullFlat, 3, 1, 0.3, 20, "0.9005", 3500},
    {"tapered_rebound", nbl::Nose::kTaperedFlat, 6, 10, 1, 20, "1.7999", 3500},
    {"full_above_ceiling", nbl::Nose::kFullFlat, 14, 1500, 1.2, 60, "28.0004", 3000},
    {"tapered_shattered", nbl::Nose::kTaperedFlat, 14, 1500, 1, 10, "17", 3000},
};

TEST(CoreAgreesWithDialogue, SinglePlatesInInches) {
  ReportKinds seen;
  for (const InchCase& c : kInchCases) {
    SCOPED_TRACE(c.name);
    std::ostringstream script;
    script.precision(9);
    script << "S" << c.diameterIn << "\n" << c.weightLb << "\nY" << c.plateIn << "\n\n"
           << c.quality << "\n" << c.velocityFps << "\n" << c.obliquityDeg << "\n\nN";
    const std::string transcript = RunDialogue(c.nose, script.str());
    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.diameterIn = c.diameterIn;
    shot.weightLb = c.weightLb;
    shot.plateQuality = c.quality;
    shot.obliquityDeg = c.obliquityDeg;
    const double plateIn = std::stod(c.plateIn);
    const nbl::Result<nbl::PlateReport> answer =
        nbl::ReportPlateInches(shot, plateIn, c.velocityFps);
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    ExpectReportShown(transcript, answer.value(), c.velocityFps, seen);
    // The limits alone are the report's.
    const nbl::PlateLimits limits = nbl::EvaluatePlateInches(shot, plateIn).value();
    EXPECT_EQ(limits.thicknessIn, answer->limits.thicknessIn);
    EXPECT_EQ(limits.thicknessCal, answer->limits.thicknessCal);
    EXPECT_EQ(limits.nblActualFps, answer->limits.nblActualFps);
    EXPECT_EQ(limits.nblStsFps, answer->limits.nblStsFps);
  }
  EXPECT_TRUE(seen.rebound && seen.aboveCeiling && seen.noHole && seen.shatteredHole);
}

// The plate of 13 inches on a 16-inch, 2,700-lb shot at 30 degrees is not
// the plate of 0.812 or 0.813 caliber: the dialogue's figures, NBL 480 and
// a plug of 1132.404 lb at 1500 ft/s, need the inches.
TEST(CoreAgreesWithDialogue, InchesAreNotCalibersTimesDiameter) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 16;
  shot.weightLb = 2700;
  shot.obliquityDeg = 30;
  const nbl::PlateReport inches = nbl::ReportPlateInches(shot, 13, 1500).value();
  // 13 / 16 = 0.8125 rounds up to 0.813.
  EXPECT_EQ(inches.limits.thicknessCal, 0.813f);
  EXPECT_EQ(inches.limits.thicknessIn, 13);
  EXPECT_EQ(inches.limits.nblActualFps, 480);
  EXPECT_EQ(inches.plugWeightLb, 1132.404f);
  const nbl::PlateReport calibers = nbl::ReportPlate(shot, 0.813, 1500).value();
  // Going back from the rounded calibers gives 0.813 x 16 = 13.008 inches, and the plug's weight
  // changes with it.
  EXPECT_EQ(calibers.limits.thicknessIn, 13.008f);
  EXPECT_NE(calibers.plugWeightLb, inches.plugWeightLb);
}

// The range is text for the same reason as the typed inches: one spelling serves the script and
// stod.
struct TableCase {
  const char* name;
  nbl::Nose nose;
  double quality, obliquityDeg;
  const char* fromCal;
  const char* toCal;
  const char* stepCal;
};

// Ranges need not end on a whole step: from 0.013, 18 steps of 0.077 reach 1.399, just short of
// 1.4. The 0.02 to 0.9 range does fit, with 80 steps of 0.011.
const TableCase kTableCases[] = {
    // From a plate of 0 calibers through the shatter jump.
    {"full_from_zero", nbl::Nose::kFullFlat, 1, 0, "0", "1", "0.05"},
    {"full_oblique_uneven_step", nbl::Nose::kFullFlat, 1.2, 35, "0.013", "1.4", "0.077"},
    // Both limits pass 3500: the dialogue stops, the core goes on.
    {"full_to_ceiling", nbl::Nose::kFullFlat, 1, 70, "0.5", "3", "0.25"},
    {"tapered_from_zero", nbl::Nose::kTaperedFlat, 1, 0, "0", "1.5", "0.1"},
    {"tapered_oblique", nbl::Nose::kTaperedFlat, 0.7, 44.5, "0.02", "0.9", "0.011"},
    {"tapered_to_ceiling", nbl::Nose::kTaperedFlat, 1, 60, "1", "4", "0.5"},
};

TEST(CoreAgreesWithDialogue, TableRows) {
  for (const TableCase& c : kTableCases) {
    SCOPED_TRACE(c.name);
    std::ostringstream script;
    // The two newlines after S keep the default diameter and weight, and N in place of Y leads to
    // the range questions: from, to and step. The 1000 answers the velocity prompt; the core's
    // table is asked without a velocity, since only limits are compared.
    script << "S\n\nN" << c.fromCal << "\n" << c.toCal << "\n" << c.stepCal << "\n\n"
           << c.quality << "\n1000\n" << c.obliquityDeg << "\n\nCN";
    const std::vector<DialogueRun> runs = ReadDialogueTables(RunDialogue(c.nose, script.str()));
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<DialogueRow>& dialogue = runs[0].rows;
    // The check of the last row below indexes size() - 1, which would wrap around on an empty
    // table.
    ASSERT_FALSE(dialogue.empty());

    nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
    shot.plateQuality = c.quality;
    shot.obliquityDeg = c.obliquityDeg;
    const nbl::ThicknessRange range{std::stod(c.fromCal), std::stod(c.toCal), std::stod(c.stepCal)};
    const nbl::Result<nbl::Table> table = nbl::ComputeTable(shot, range);
    ASSERT_TRUE(table.ok()) << table.error().message;
    const std::vector<nbl::TableRow>& rows = table.value().rows;
    // The dialogue may stop early, so the core may have more rows but never fewer; the loop
    // indexes the core's rows by the dialogue's count.
    ASSERT_GE(rows.size(), dialogue.size());
    for (std::size_t index = 0; index < dialogue.size(); ++index) {
      SCOPED_TRACE("row " + std::to_string(index));
      const nbl::PlateLimits& limits = rows[index].limits;
      EXPECT_EQ(dialogue[index].thicknessCal, FormatNumber(limits.thicknessCal));
      EXPECT_EQ(dialogue[index].thicknessIn, FormatNumber(limits.thicknessIn));
      EXPECT_EQ(dialogue[index].shattered, limits.shattered);
      EXPECT_EQ(dialogue[index].stsShattered, limits.stsShattered);
      // The dialogue shows no number for a limit above the ceiling, so an absent entry must match
      // the core's flag. The number is compared only where one was printed.
      EXPECT_EQ(!dialogue[index].nblActual, limits.aboveCeilingActual);
      EXPECT_EQ(!dialogue[index].nblSts, limits.aboveCeilingSts);
      if (dialogue[index].nblActual) {
        EXPECT_EQ(*dialogue[index].nblActual, FormatNumber(limits.nblActualFps));
      }
      if (dialogue[index].nblSts) {
        EXPECT_EQ(*dialogue[index].nblSts, FormatNumber(limits.nblStsFps));
      }
    }
    // Stopping and being shorter must go together: a shorter table without a stop means lost rows,
    // and a stop with equal lengths means the core ended too soon.
    EXPECT_EQ(runs[0].stopped, dialogue.size() < rows.size());
    if (runs[0].stopped) {
      // The last row printed must have both limits above the ceiling; one alone does not end the
      // dialogue's run.
      const nbl::PlateLimits& last = rows[dialogue.size() - 1].limits;
      EXPECT_TRUE(last.aboveCeilingActual && last.aboveCeilingSts);
    }
  }
}

// The plate of 0 calibers is not evaluated: both limits 0, no report.
TEST(CoreTable, PlateOfZeroCaliberShowsZeroLimitsAndNoReport) {
  // The velocity of 1000 asks for a report with each row. From 0 to 0.002 by 0.001 gives three
  // plates, and the second, 0.001 x 3 = 0.003 inches thick, must already have a limit above 0 and
  // a report.
  const nbl::Result<nbl::Table> table =
      nbl::ComputeTable(nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat), {0, 0.002, 0.001}, 1000);
  ASSERT_TRUE(table.ok());
  const std::vector<nbl::TableRow>& rows = table.value().rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].limits.nblActualFps, 0);
  EXPECT_EQ(rows[0].limits.nblStsFps, 0);
  EXPECT_FALSE(rows[0].report.has_value());
  EXPECT_TRUE(rows[1].report.has_value());
  EXPECT_GT(rows[1].limits.nblActualFps, 0);
}

}  // namespace
