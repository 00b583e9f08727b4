/*
 * Checks the text of the single-plate report at its different stopping points. Report prints a
 * prepared case with a given ballistic limit to a console without a script and returns the
 * transcript. The limit and the plate decide how far the report goes: verdict only, up to the
 * energy densities, or through to the velocities.
 */
#include "frame/report.h"

#include <string>

#include <gtest/gtest.h>

#include "frame/input_sequence.h"
#include "frame/scripted_console.h"
#include "tests/support/single_plate_case.h"

using namespace nbl::detail;
using namespace single_plate_case;

namespace {

// Short marker texts make it plain which parts of a transcript come from the profile.
ProgramProfile ReportProfile() {
  ProgramProfile profile;
  profile.results.shatteredVerdict = "SHATTERED.";
  profile.results.unshatteredVerdict = "WHOLE.";
  profile.results.plugExplanationLines[0] = "LINE 5";
  profile.results.plugExplanationLines[1] = "LINE 6";
  return profile;
}

// The profile is taken by value, so a test can pass an altered one. The false given to Limit goes
// with the unshattered verdict, "WHOLE.", in the expected texts.
std::string Report(const Plate& plate, float nbl, ProgramProfile profile = ReportProfile()) {
  ScriptedConsole console;
  PrintSinglePlateReport(console, CaseFor(plate), Limit(nbl, false), profile);
  return console.Transcript();
}

// 3501 is just above the 3500 ceiling, so no limit or energy figures follow.
TEST(SinglePlateReport, AboveTheCeilingOnlyTheVerdict) {
  EXPECT_EQ(Report(Plate{}, 3501),
            "WHOLE.\n\nNo penetration possible -- NBL > 3500 feet/second\n\n");
}

TEST(SinglePlateReport, NoHoleEndsAfterTheEnergyDensities) {
  const std::string report = Report(Plate{}, 1001);
  EXPECT_TRUE(report.starts_with("WHOLE.\n\nNavy Ballistic Limit = 1001 feet/second\n\n"));
  EXPECT_TRUE(report.ends_with(
      "**** Energy Density X COS(OB)^2 = 17350 foot-pounds/cubic inch\n\n"
      "No hole through plate.\n\n"));
}

TEST(SinglePlateReport, FullReportEndsWithTheVelocities) {
  ProgramProfile profile = ReportProfile();
  // Accounts for the blank line between the exit angle and the plug weight in the expected ending.
  profile.results.blankLineAfterExitAngle = true;
  const std::string report = Report(kSixInch, 1250, profile);
  EXPECT_NE(report.find("LINE 5\nLINE 6\nPIECE IF THE ARMOR"), std::string::npos);
  EXPECT_TRUE(report.ends_with(
      "Exit Angle (Degrees) = 15.14 \n"
      "\n"
      "Unshattered Projectile Plug Weight (Pounds) = 16.804 \n"
      "\n"
      "ELASTIC COLLISION WITH PLUG CALCULATED USING REMAINING VELOCITY & EXIT ANGLE:\n"
      "\n"
      "Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) = 2343 \n"
      "Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) = 984 \n"));
}

// The minus sign replaces the blank that stands before a positive number, giving "=-26" where 1001
// gives "= 1001". The energy density is still printed as a positive 12.
TEST(SinglePlateReport, NegativeLimitTakesTheSignPlace) {
  const std::string report = Report({30, 13000, 100, 30, 16.5f}, -26);
  EXPECT_NE(report.find("Navy Ballistic Limit =-26 feet/second\n"), std::string::npos);
  EXPECT_NE(report.find("**** Energy Density = 12 foot-pounds"), std::string::npos);
  EXPECT_NE(report.find("(Feet/Second) = 49 \n"), std::string::npos);
}

}  // namespace
