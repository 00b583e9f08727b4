/*
 * Checks two parts of the input dialogue: what CheckPlateMode does to stored thicknesses, and the
 * limit lines RunInputSequence prints. The first works on an ImpactCase directly. The second runs
 * the real sequence on a script that is deliberately too short, then cuts the lines of interest
 * out of the transcript.
 */
#include "frame/input_sequence.h"

#include <string>

#include <gtest/gtest.h>

#include "frame/scripted_console.h"

using namespace nbl::detail;

namespace {

// Moving from kNone to a real mode does not count as a change, so values present before the first
// choice survive. On a true change the step returns to 0.001, not to 0 like the thicknesses.
TEST(PlateModeCheck, ClearsThicknessesOnlyWhenTheModeChanges) {
  ImpactCase kept;
  kept.plateThicknessIn = 1.5f;
  kept.plateThicknessCal = 0.5f;
  kept.initialThicknessCal = 0.2f;
  kept.finalThicknessCal = 1.0f;
  kept.thicknessStepCal = 0.1f;

  struct Row {
    const char* name;
    PlateMode before;
    PlateMode chosen;
    bool cleared;
  };
  const Row rows[] = {
      {"first run", PlateMode::kNone, PlateMode::kMulti, false},
      {"same mode", PlateMode::kMulti, PlateMode::kMulti, false},
      {"multi to single", PlateMode::kMulti, PlateMode::kSingle, true},
      {"single to multi", PlateMode::kSingle, PlateMode::kMulti, true},
  };
  for (const Row& row : rows) {
    // CheckPlateMode changes its argument in place, so each row needs a fresh copy.
    ImpactCase impact = kept;
    impact.plateMode = row.before;
    CheckPlateMode(impact, row.chosen);
    EXPECT_EQ(impact.plateMode, row.chosen) << row.name;
    EXPECT_EQ(impact.finalThicknessCal, row.cleared ? 0 : 1.0f) << row.name;
    EXPECT_EQ(impact.thicknessStepCal, row.cleared ? 0.001f : 0.1f) << row.name;
    EXPECT_EQ(impact.plateThicknessIn, row.cleared ? 0 : 1.5f) << row.name;
  }
}

// The label stops at the equals sign; the sequence adds the number and unit that depend on the
// diameter.
ProgramProfile TestProfile() {
  ProgramProfile profile;
  profile.input.maximumThicknessLabel = "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS =";
  return profile;
}

// The input sequence up to the plate choice, with the given diameter.
std::string LimitLinesFor(const std::string& diameter) {
  // The first line answers the diameter and the empty one keeps the weight set below. Nothing is
  // left for the plate choice, so InputEnded stops the sequence there.
  ScriptedConsole console(diameter + "\n\n");
  ImpactCase impact;
  impact.projectileWeightLb = 13;
  try {
    RunInputSequence(console, TestProfile(), impact);
  } catch (const InputEnded&) {
  }
  const std::string& transcript = console.Transcript();
  const std::size_t start = transcript.find("ALL THICKNESS");
  const std::size_t end = transcript.find("Do a Single");
  return transcript.substr(start, end - start);
}

// For a diameter of 3 the limits are 6 x 3 = 18 and 0.001 x 3 = .003 inches. The last case shows
// that the unit follows the unrounded value: it says INCHES beside a written 1.
TEST(InputSequence, ThicknessLimitLinesFollowTheDiameter) {
  EXPECT_EQ(LimitLinesFor("3"),
            "ALL THICKNESS ENTRIES ROUNDED TO THE NEAREST 0.001 UNIT\n"
            "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS = 18 INCHES\n"
            "MINIMUM PLATE THICKNESS ALLOWED IS .001 CALIBER = .003 INCH\n\n");
  EXPECT_EQ(LimitLinesFor("0.1"),
            "ALL THICKNESS ENTRIES ROUNDED TO THE NEAREST 0.001 UNIT\n"
            "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS = .6 INCH\n"
            "MINIMUM PLATE THICKNESS ALLOWED IS .001 CALIBER = .0001 INCH\n\n");
  // 6·D is slightly above 1 but written as 1.
  EXPECT_EQ(LimitLinesFor("0.1666667"),
            "ALL THICKNESS ENTRIES ROUNDED TO THE NEAREST 0.001 UNIT\n"
            "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS = 1 INCHES\n"
            "MINIMUM PLATE THICKNESS ALLOWED IS .001 CALIBER = 1.666667E-04 INCH\n\n");
}

}  // namespace
