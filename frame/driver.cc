/*
 * Carries one dialogue from screen set-up to the last answer. StartUp runs once and hands back the
 * ImpactCase; the loop in RunProgram then reads the entries, computes and prints the plates, and
 * asks about another run. The ImpactCase lives outside that loop, so values left by one run are
 * there for the next, while the results and table state are made anew. Page texts and the model
 * come from the profile.
 */
#include "frame/driver.h"

#include "frame/entry.h"
#include "frame/input_sequence.h"
#include "frame/results.h"
#include "models/records/limit_result.h"

namespace {

// The definition of the limit the programs compute, and the nose-covering
// assumption, on the first page of both programs.
constexpr std::string_view kLimitDefinition[] = {
    "The US Navy Ballistic Limit (NBL) assumed:  The entire projectile, if intact,",
    "(excluding any nose coverings like AP caps, hoods, and windscreens), or 80%",
    "(roughly) of its body weight (again excluding nose coverings), if broken up,",
    "can pass through the plate at this striking velocity or more, but not at less.",
    "",
    "All flat-nose projectiles are assumed to have no nose coverings whatosever.",
    "",
};

constexpr std::string_view kDefaultsNotes[] = {
    "",
    "ENGLISH UNITS USED:  INCHES, FEET/SECOND, & POUNDS -- ANGLES IN DEGREES",
    "",
    "THE EXIT ANGLE IN PLATE BACK AT THE NBL IS ALWAYS ZERO IF IMPACT OBLIQUITY IS",
    "  IS UP TO 45 DEGREES (HOLE IS CLOSE TO A CIRCLE IN SHAPE), BUT IT BECOMES MORE",
    "  AND MORE ELONGATED (ELLIPTICAL) ABOVE 45 DEGREES OBLIQUITY.",
    "",
    "MAXIMUM COMPUTED NBL = 3500 FEET/SECOND.  ABOVE THIS, ALL PROJECTILES WILL",
    "  SHATTER AND FRAGMENTS WILL BE REJECTED BY PLATE (NO HOLE IN THICK PLATE)",
    "",
    "PRESS *ENTER KEY* WITH NO NUMBER ENTRY TO REPEAT A PREVIOUS OR A DEFAULT ENTRY.",
    "",
};

constexpr std::string_view kFinishedLine =
    "                   *****>>>>>>>FINISHED<<<<<<<*****";

// Each page stays up until C is pressed. The answer is dropped because the question accepts no
// other key, and an empty page list shows nothing.
void ShowIntroductionPages(Console& console, const ProgramProfile& profile) {
  for (const IntroductionPage& page : profile.introductionPages) {
    console.ClearScreen();
    console.WriteLines(page.lines);
    (void)KeyChoice(console, PageEndQuestion(page.endPrompt));
  }
}

void ShowDefaultsPage(Console& console, const ProgramProfile& profile) {
  console.ClearScreen();
  console.WriteLine("INITIAL DEFAULTS:");
  console.WriteLines(profile.defaultsSummary);
  console.WriteLines(kDefaultsNotes);
}

// Start-up up to the defaults page; returns the program's ImpactCase.
ImpactCase StartUp(Console& console, const ProgramProfile& profile) {
  console.SetUpScreen();
  // Done once, ahead of the run loop; a second run does not build the tables again.
  profile.model.buildTables();
  console.ClearScreen();
  console.WriteLines(profile.titleLines);
  console.WriteLine();
  ImpactCase impact = InitialImpactCase(profile);
  console.WriteLines(kLimitDefinition);
  console.WriteLines(profile.elongationNote);
  console.WriteLine();
  // The question accepts S or C in either case. C shows the introduction pages first; S goes
  // straight to the defaults page.
  if (KeyChoice(console, FirstPageQuestion(profile.firstPageQuestion)) == 'C') {
    ShowIntroductionPages(console, profile);
  }
  ShowDefaultsPage(console, profile);
  return impact;
}

// The end of every run; true when the user asks for another.
bool AskRunAgain(Console& console) {
  console.WriteLine(kFinishedLine);
  // KeyChoice returns only a listed letter, so anything but Y here is N. Y has already ended its
  // line with the echo "Yes", so the WriteLine below leaves a blank row.
  if (KeyChoice(console, kRunAgainQuestion) != 'Y') return false;
  console.WriteLine();
  return true;
}

}  // namespace

int RunProgram(const ProgramProfile& profile, Console& console) {
  try {
    ImpactCase impact = StartUp(console, profile);
    do {
      // Each run starts from zero results and a fresh table state.
      LimitResult result;
      ResultsRunState runState;
      RunInputSequence(console, profile, impact);
      RunPlates(console, profile, impact, result, runState);
    } while (AskRunAgain(console));
    return 0;
  } catch (const InputEnded&) {
    // Reached from a read in start-up as well as from one inside a run.
    return 1;
  }
}
