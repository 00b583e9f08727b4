/*
 * Plays scripted keystrokes to PromptedEntry and KeyChoice and compares what the console shows
 * with an exact transcript. RunEntry carries the entry tests: it works on its own copy of an
 * ImpactCase, lets the script run dry when the entry never accepts, and hands back transcript,
 * field value and outcome. The tables name an entry by pointer and reach its field through the
 * entry's member pointer, so one loop serves entries for different fields. The KeyChoice tests use
 * the console directly, because they check a returned key and not a stored field.
 */
#include "frame/entry.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "frame/scripted_console.h"

using namespace nbl::detail;

namespace {

// Outcome of one scripted entry; the value is filled in whether or not the entry accepted it.
struct EntryRun {
  std::string transcript;
  float value = 0;
  bool accepted = false;  // false: the script ended while the entry still asked
};

// The case comes in by value, so the caller's copy keeps its values and can be used for another
// run. The maximum step matters to tests of the step entry; others can leave it at 0.
EntryRun RunEntry(const PromptedEntryDefinition& entry, ImpactCase impact,
                  const std::string& script, float maximumStepCal = 0) {
  ScriptedConsole console(script);
  EntryRun run;
  try {
    PromptedEntry(console, entry, impact, maximumStepCal);
    // Reached only when PromptedEntry returns; a script that ends early throws InputEnded past
    // this line and leaves the flag false.
    run.accepted = true;
  } catch (const InputEnded&) {
  }
  run.transcript = console.Transcript();
  // Read after the catch on purpose: a rejected value stays in the field, and the tests check for
  // it there.
  run.value = impact.*entry.field;
  return run;
}

// Starting values for the entry tests. A test then overwrites the fields it is about, while
// expectations such as the kept weight of 13 rest on the numbers here.
ImpactCase Defaults() {
  ImpactCase impact;
  impact.projectileDiameterIn = 3;
  impact.projectileWeightLb = 13;
  impact.plateDensity = 0.2833f;
  impact.plateQuality = 1;
  impact.thicknessStepCal = 0.001f;
  impact.shatterThicknessNormalCal = 0.8f;
  return impact;
}

// One row: the value the field holds before the prompt, the typed lines, and the expected outcome.
struct LimitCase {
  const char* name;
  const PromptedEntryDefinition* entry;
  float keptValue;
  std::string script;
  bool accepted;
  float value;  // the field afterwards
};

// The entry's rule itself is tested in tests/core/entry_rules_test.cc;
// here, how the prompt applies it to what an empty line keeps and to a
// value typed again. Each row types one or more lines; "accepted" says
// whether the last line was taken, and "value" what the field then holds.
TEST(PromptedEntry, EmptyLinesAndRetypedValuesPassTheEntrysRule) {
  // In the first row 0 is typed over a kept 3 and rejected, yet it replaces the 3. The empty line
  // then keeps 0, which is rejected again, so the script runs out with 0 in the field.
  const LimitCase cases[] = {
      {"diameter rejected value is kept", &kDiameterEntry, 3, "0\n\n", false, 0},
      {"diameter accepted", &kDiameterEntry, 3, "0\n2.5\n", true, 2.5f},
      {"velocity Enter after a rejected value", &kStrikingVelocityEntry, 0,
       "5000\n\n", false, 5000},
      {"velocity Enter with no value yet", &kStrikingVelocityEntry, 0, "\n", false, 0},
      {"plate cleared to 0", &kPlateThicknessEntry, 0, "\n", false, 0},
  };
  for (const LimitCase& row : cases) {
    ImpactCase impact = Defaults();
    impact.*row.entry->field = row.keptValue;
    const EntryRun run = RunEntry(*row.entry, impact, row.script);
    EXPECT_EQ(run.accepted, row.accepted) << row.name;
    EXPECT_EQ(run.value, row.value) << row.name;
  }
}

// Three rejections in a row: 0, then -1, then the empty line, which keeps the -1 just typed. The
// transcript shows the bare prompt again each time, and a rejected empty line writes no "Used is"
// echo.
TEST(PromptedEntry, RejectedValueBringsThePromptBackWithoutAMessage) {
  const EntryRun run = RunEntry(kDiameterEntry, Defaults(), "0\n-1\n\n2.5\n");
  EXPECT_TRUE(run.accepted);
  EXPECT_EQ(run.transcript,
            "Projectile Diameter (Inches): 0\n"
            "Projectile Diameter (Inches): -1\n"
            "Projectile Diameter (Inches): \n"
            "Projectile Diameter (Inches): 2.5\n");
}

TEST(PromptedEntry, ThicknessEntriesRepeatAfterABlankLine) {
  ImpactCase impact = Defaults();
  impact.projectileDiameterIn = 2;
  // 18 inches is 6 calibers at a diameter of 3 but 9 calibers at the diameter of 2 set above, so
  // the empty line is rejected although the value once passed.
  impact.plateThicknessIn = 18;  // kept from a run with a 3-inch diameter
  const EntryRun plate = RunEntry(kPlateThicknessEntry, impact, "\n1\n");
  EXPECT_EQ(plate.transcript,
            "Plate Thickness   (Inches): \n"
            "\n"
            "Plate Thickness   (Inches): 1\n");
  // The typed 3 exceeds the maximum of 2 in the prompt. As with the plate entry, a blank line
  // separates the rejected answer from the repeated prompt.
  const EntryRun initial = RunEntry(kInitialThicknessEntry, impact, "3\n1\n");
  EXPECT_EQ(initial.transcript,
            "Initial Plate Thickness (Calibers) (Minimum=0 & Maximum=2): 3\n"
            "\n"
            "Initial Plate Thickness (Calibers) (Minimum=0 & Maximum=2): 1\n");
}

// One row: the kept value and the full line expected after an empty answer.
struct EchoCase {
  const char* name;
  const PromptedEntryDefinition* entry;
  float keptValue;
  const char* echo;
};

TEST(PromptedEntry, EmptyLineEchoesTheKeptValueWithItsUnit) {
  const EchoCase cases[] = {
      {"diameter", &kDiameterEntry, 2.5f, "Projectile Diameter Used is 2.5 inches\n"},
      {"diameter always plural", &kDiameterEntry, 0.5f, "Projectile Diameter Used is .5 inches\n"},
      {"weight", &kWeightEntry, 13, "Projectile Weight Used is 13 pounds\n"},
      {"plate one inch", &kPlateThicknessEntry, 1, "Plate Thickness Used is 1 inch\n"},
      {"plate half inch", &kPlateThicknessEntry, 0.5f, "Plate Thickness Used is .5 inch\n"},
      {"plate above one", &kPlateThicknessEntry, 1.001f,
       "Plate Thickness Used is 1.001 inches\n"},
      {"initial cleared", &kInitialThicknessEntry, 0,
       "Initial Plate Thickness Used is 0 caliber\n"},
      {"final", &kFinalThicknessEntry, 1.1f, "Final Plate Thickness Used is 1.1 calibers\n"},
      {"step", &kThicknessStepEntry, 0.001f, "Plate Thickness Step Used is .001 caliber\n"},
      {"density", &kPlateDensityEntry, 0.2833f, "Plate Density Used is .2833 \n"},
      {"quality", &kPlateQualityEntry, 1, "Plate Quality Used is 1 \n"},
      {"velocity", &kStrikingVelocityEntry, 1000,
       "Striking Velocity Used is 1000 feet/second\n"},
      {"obliquity default", &kObliquityEntry, 0, "Obliquity Angle Used is 0 degree\n"},
      {"obliquity one", &kObliquityEntry, 1, "Obliquity Angle Used is 1 degree\n"},
      {"obliquity two", &kObliquityEntry, 2, "Obliquity Angle Used is 2 degrees\n"},
      {"shatter", &kShatterThicknessEntry, 0.8f,
       "Normal Projectile Shatter Plate Thickness (Calibers) Used is .8 \n"},
  };
  for (const EchoCase& row : cases) {
    ImpactCase impact = Defaults();
    // Set before the row's own field, so that the row for the initial thickness can still
    // overwrite it.
    impact.initialThicknessCal = 0;
    impact.*row.entry->field = row.keptValue;
    // A maximum step of 5 leaves ample room for the kept step of 0.001.
    const EntryRun run = RunEntry(*row.entry, impact, "\n", 5);
    EXPECT_TRUE(run.accepted) << row.name;
    EXPECT_EQ(run.transcript, std::string(row.entry->prompt) + "\n" + row.echo)
        << row.name;
  }
}

// The three typed blanks appear in the transcript, but the line counts as empty: 13 is kept and
// echoed, not read as 0.
TEST(PromptedEntry, LineOfBlanksKeepsTheValue) {
  ImpactCase impact = Defaults();
  const EntryRun run = RunEntry(kWeightEntry, impact, "   \n");
  EXPECT_TRUE(run.accepted);
  EXPECT_EQ(run.value, 13);
  EXPECT_EQ(run.transcript,
            "Projectile Total Weight (Pounds):    \nProjectile Weight Used is 13 pounds\n");
}

// The final thickness and the step against the rest of the run: what an
// empty line keeps is tested again, and so is a value typed after it.
TEST(PromptedEntry, FinalThicknessKeepsTheRejectedValueForAnEmptyLine) {
  ImpactCase impact = Defaults();
  // The final thickness is judged together with this initial one. The typed 7 is rejected but
  // stays in the field, so the empty line after it fails as well.
  impact.initialThicknessCal = 0.5f;
  struct Row {
    const char* script;
    bool accepted;
    float value;
  };
  const Row rows[] = {
      {"7\n\n", false, 7},
  };
  for (const Row& row : rows) {
    const EntryRun run = RunEntry(kFinalThicknessEntry, impact, row.script);
    EXPECT_EQ(run.accepted, row.accepted) << row.script;
    EXPECT_EQ(run.value, row.value) << row.script;
  }
}

TEST(PromptedEntry, KeptStepIsTestedAgainstTheNewMaximumStep) {
  ImpactCase impact = Defaults();
  impact.initialThicknessCal = 0.5f;
  impact.finalThicknessCal = 0.502f;
  // The nearest float to 0.502 lies slightly below it, so the difference is 0.0019999742 and not
  // 0.002. The check below pins that value before the rows rely on it.
  const float maximumStepCal = static_cast<float>(double{0.502f} - 0.5f);
  EXPECT_EQ(maximumStepCal, 0.0019999742f);
  struct Row {
    const char* name;
    float keptStep;
    const char* script;
    bool accepted;
    float value;
  };
  // A kept step of 0.3 is far above the maximum of about 0.002, so Enter alone cannot accept it.
  // In the second row the typed 0.001 fits and ends the entry.
  const Row rows[] = {
      {"kept step above the new maximum", 0.3f, "\n", false, 0.3f},
      {"then a smaller typed one", 0.3f, "\n0.001\n", true, 0.001f},
  };
  for (const Row& row : rows) {
    impact.thicknessStepCal = row.keptStep;
    const EntryRun run = RunEntry(kThicknessStepEntry, impact, row.script, maximumStepCal);
    EXPECT_EQ(run.accepted, row.accepted) << row.name;
    EXPECT_EQ(run.value, row.value) << row.name;
  }
}

// Keys outside the question's choices are skipped without an echo, and a lower-case key returns as
// its capital. The text after the key belongs to the question: N writes nothing for "Run Again"
// but "No" for the plate choice.
TEST(KeyChoice, IgnoresUnknownKeysAndTakesEitherCase) {
  ScriptedConsole console("\nQ1n");
  EXPECT_EQ(KeyChoice(console, kRunAgainQuestion), 'N');
  EXPECT_EQ(console.Transcript(), "Run Again (Y/N)? ");

  ScriptedConsole yes("xy");
  EXPECT_EQ(KeyChoice(yes, kRunAgainQuestion), 'Y');
  EXPECT_EQ(yes.Transcript(), "Run Again (Y/N)? Yes\n");

  ScriptedConsole plate("?N");
  EXPECT_EQ(KeyChoice(plate, kPlateChoiceQuestion), 'N');
  EXPECT_EQ(plate.Transcript(), "Do a Single Plate Calculation with All Outputs (Y/N)? No\n");

  ScriptedConsole pause("yc");
  EXPECT_EQ(KeyChoice(pause, kTablePauseQuestion), 'C');
  EXPECT_EQ(pause.Transcript(), "TYPE C TO CONTINUE Go\n");
}

// The first-page question ends its line once answered, while the page-end question leaves the
// cursor on its line. The latter also skips both s and S, which the former accepts.
TEST(KeyChoice, FirstPageQuestionEndsItsLineAndPagesTakeOnlyC) {
  ScriptedConsole first("xs");
  EXPECT_EQ(KeyChoice(first, FirstPageQuestion("Type S Else Type C")), 'S');
  EXPECT_EQ(first.Transcript(), "Type S Else Type C\n");

  ScriptedConsole page("sSc");
  EXPECT_EQ(KeyChoice(page, PageEndQuestion("****>>>> Type C To Continue")), 'C');
  EXPECT_EQ(page.Transcript(), "****>>>> Type C To Continue");
}

// None of x, y and z answers this question, so the script runs out and the exception reaches the
// caller; no default key is returned.
TEST(KeyChoice, EndOfInputEndsTheQuestion) {
  ScriptedConsole console("xyz");
  EXPECT_THROW((void)KeyChoice(console, kTablePauseQuestion), InputEnded);
}

}  // namespace
