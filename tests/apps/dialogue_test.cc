// Whole dialogues of both programs run in-process against a scripted
// console, with the model hooks recording how the frame calls them.
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "core/limit_texts.h"
#include "core/material_presets.h"
#include "core/nbl_core.h"
#include "frame/driver.h"
#include "frame/scripted_console.h"

using namespace nbl::detail;

namespace {

// Selects which profile Run builds; the hooks and the console are the same for both.
enum class Program { kCorvane, kTessary };

// Each test queues its answers with Type and PressKey, calls Run, then checks what Run left in
// transcript_, calls_ and setUpCount_. The whole script must be queued before Run, because the
// console is built from script_ there.
class Dialogue : public ::testing::Test {
 protected:
  // Typed answers: a line ends with Enter; a key is one byte.
  void Type(const std::string& line) { script_ += line + "\n"; }
  // No newline is added, so nothing is left over to be read as the answer to the next prompt.
  void PressKey(char key) { script_ += key; }

  // A single-plate run with every value kept but the thickness and velocity.
  void TypeSinglePlateRun(const std::string& thicknessIn) {
    // The answers go in the order the program asks: diameter, weight, Y for a single plate,
    // thickness, density, quality, velocity, obliquity, shatter. An empty line keeps the value
    // offered.
    Type("");
    Type("");
    PressKey('Y');
    Type(thicknessIn);
    Type("");
    Type("");
    Type("1000");
    Type("");
    Type("");
  }

  // Returns the program's exit status: 0 after N at "Run Again", 1 when the script runs out first.
  // The console is local, so its transcript and set-up count are copied into the fixture before it
  // goes.
  int Run(Program program) {
    // The hooks stand in for the model: they log their calls and compute nothing, so the tests see
    // the frame's behaviour alone. They capture this and write to calls_ while RunProgram runs.
    ModelHooks hooks{
        .buildTables = [this] { calls_.push_back("build"); },
        .prepareRun = [this](const ImpactCase&) { calls_.push_back("prepare"); },
        .evaluatePlate =
            [this](const ImpactCase& impact, LimitResult& result) {
              // std::to_string writes six decimals, so a plate of 0.55 calibers is logged as
              // "evaluate 0.550000", the form the tests compare with.
              calls_.push_back("evaluate " + std::to_string(impact.plateThicknessCal));
              result.nblActual = result.nblStsDefault = limitGiven_;
            },
    };
    // Only the chosen branch of the conditional is evaluated, so hooks is moved from once.
    const ProgramProfile profile = program == Program::kCorvane
                                       ? CorvaneProfile(std::move(hooks))
                                       : TessaryProfile(std::move(hooks));
    ScriptedConsole console(script_);
    const int status = RunProgram(profile, console);
    transcript_ = console.Transcript();
    setUpCount_ = console.SetUpCount();
    return status;
  }

  [[nodiscard]] const std::string& Transcript() const { return transcript_; }

  // The screens of the transcript: the text between form feeds.
  [[nodiscard]] std::vector<std::string> Screens() const {
    // Text before the first form feed belongs to no screen and is dropped; "a\fb\fc" gives "b" and
    // "c". A transcript without a form feed gives an empty list.
    std::vector<std::string> screens;
    std::size_t start = transcript_.find('\f');
    while (start != std::string::npos) {
      const std::size_t end = transcript_.find('\f', start + 1);
      // The last screen has no closing form feed, so it takes the rest of the transcript.
      // Otherwise the length leaves out both form feeds: from 1 to 3 it is one character.
      screens.push_back(transcript_.substr(start + 1, end == std::string::npos
                                                          ? std::string::npos
                                                          : end - start - 1));
      // The form feed that closes one screen opens the next; npos here ends the loop.
      start = end;
    }
    return screens;
  }

  static int CountLines(const std::string& text) {
    // Counts newlines, so a prompt left open at the end of a screen adds nothing to the count.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  void RunThroughTheFixedScreens();

  float limitGiven_ = 0;  // both limits of every plate
  // Type and PressKey only append and Run does not clear it, but each test has a fixture of its
  // own and so starts with an empty script.
  std::string script_;
  std::string transcript_;
  std::vector<std::string> calls_;
  int setUpCount_ = 0;
};

// Keys other than the expected ones are passed over at the opening screen, and S skips the
// introduction. The script then ends at the diameter prompt, hence status 1 and a log that holds
// only "build".
TEST_F(Dialogue, SGoesStraightToTheDefaultsPage) {
  PressKey('x');
  PressKey('7');
  PressKey('s');
  EXPECT_EQ(Run(Program::kCorvane), 1);
  const std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(CountLines(screens[0]), 20);
  EXPECT_TRUE(screens[1].starts_with("INITIAL DEFAULTS:\n"));
  EXPECT_EQ(CountLines(screens[1]), 16);
  EXPECT_TRUE(screens[1].ends_with("DEFAULT ENTRY.\n\nProjectile Diameter (Inches): "));
  EXPECT_EQ(setUpCount_, 1);
  EXPECT_EQ(calls_, std::vector<std::string>{"build"});
}

TEST_F(Dialogue, CorvaneShowsSixPagesEachOnAClearedScreen) {
  PressKey('C');
  for (int page = 0; page < 6; ++page) {
    // Neither S nor y may turn the page; if one did, the screens would no longer match their
    // expected prompts.
    PressKey('S');  // not an answer once the pages have begun
    PressKey('y');
    PressKey('c');
  }
  EXPECT_EQ(Run(Program::kCorvane), 1);
  const std::vector<std::string> screens = Screens();
  // The opening screen, six pages and the defaults page make eight. The check is fatal because the
  // indexing below relies on it.
  ASSERT_EQ(screens.size(), 8u);
  const int lineCounts[] = {40, 38, 39, 37, 38, 16};
  for (int page = 0; page < 6; ++page) {
    const std::string& screen = screens[static_cast<std::size_t>(page) + 1];
    // The newline that ends a page's last line is the one the expected prompt starts with, so
    // these counts equal the line counts in introduction_pages_test.cc.
    EXPECT_EQ(CountLines(screen), lineCounts[page]) << "page " << page + 1;
    const char* prompt = page < 5
        ? "\n****>>>> Type C To Continue"
        : "\n****>>>> This Was Last Introduction Page.  Type C to Start Inputs.";
    EXPECT_TRUE(screen.ends_with(prompt)) << "page " << page + 1;
  }
  EXPECT_TRUE(screens[7].starts_with("INITIAL DEFAULTS:\n"));
}

TEST_F(Dialogue, TessaryShowsOnePage) {
  PressKey('c');
  PressKey('c');
  EXPECT_EQ(Run(Program::kTessary), 1);
  const std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(CountLines(screens[0]), 27);
  EXPECT_EQ(CountLines(screens[1]), 31);
  EXPECT_TRUE(screens[1].ends_with(
      "\n****>>>> End of Introduction Page.  Type C to Start Inputs."));
  EXPECT_EQ(CountLines(screens[2]), 17);
}

// A thickness of 1.5 inches at a diameter of 2.5 is 0.6 calibers, shown as ".6". In the second run
// the empty line keeps 2.5, not the initial default, and the script ends at the next prompt.
TEST_F(Dialogue, RunAgainKeepsTheScreenAndOffersTheLastValues) {
  PressKey('S');
  Type("2.5");
  Type("");
  PressKey('Y');
  Type("1.5");
  Type("");
  Type("");
  Type("1000");
  Type("");
  Type("");
  PressKey('\n');  // Enter, Q and 1 do nothing at "Run Again"
  PressKey('Q');
  PressKey('1');
  PressKey('y');
  Type("");
  EXPECT_EQ(Run(Program::kCorvane), 1);
  EXPECT_EQ(Screens().size(), 2u);  // defaults page shown once, never cleared again
  EXPECT_NE(Transcript().find("Plate Thickness (Calibers): .6 \n"), std::string::npos);
  EXPECT_NE(Transcript().find(
                "                   *****>>>>>>>FINISHED<<<<<<<*****\n"
                "Run Again (Y/N)? Yes\n"
                "\n"
                "Projectile Diameter (Inches): \n"
                "Projectile Diameter Used is 2.5 inches\n"),
            std::string::npos);
}

TEST_F(Dialogue, NEndsTheProgramAtOnceWithStatusZero) {
  PressKey('S');
  TypeSinglePlateRun("1.65");
  PressKey('n');
  // Had the program gone on after N, this key would start another run and the transcript would no
  // longer end at the prompt.
  PressKey('Y');  // never read
  EXPECT_EQ(Run(Program::kCorvane), 0);
  EXPECT_TRUE(Transcript().ends_with(
      "*****>>>>>>>FINISHED<<<<<<<*****\nRun Again (Y/N)? "));
}

// The tables are built once for both runs, while prepare comes before the plates of each run. At
// the default diameter of 3 inches, 1.65 inches is 0.55 calibers and 3 inches is 1.
TEST_F(Dialogue, ModelHooksRunInTheirOrder) {
  PressKey('S');
  TypeSinglePlateRun("1.65");
  PressKey('Y');
  TypeSinglePlateRun("3");
  PressKey('N');
  EXPECT_EQ(Run(Program::kTessary), 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"build", "prepare", "evaluate 0.550000",
                                              "prepare", "evaluate 1.000000"}));
}

// N chooses a table of plates from 0 to 0.002 calibers with the offered step of 0.001. That makes
// three plates, but the log must show only the last two.
TEST_F(Dialogue, ZeroCaliberFirstPlateIsNotEvaluated) {
  PressKey('S');
  Type("");
  Type("");
  PressKey('N');
  Type("0");
  Type("0.002");
  Type("");
  for (int entry = 0; entry < 2; ++entry) Type("");
  Type("1000");
  Type("");
  Type("");
  PressKey('N');
  EXPECT_EQ(Run(Program::kCorvane), 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"build", "prepare", "evaluate 0.001000",
                                              "evaluate 0.002000"}));
}

// The dialogue's screens are fixed texts; the limits they state must be
// the ones the core applies.
// Through corvane's introduction pages, a single-plate run with its
// report and a multi-plate run with its helps: the fixed screens that
// state the core's limits and name its materials.
void Dialogue::RunThroughTheFixedScreens() {
  // One above the ceiling makes each evaluated plate exceed it, which brings out the "NBL >" texts
  // that the limits test looks for.
  limitGiven_ = nbl::kNblCeilingFps + 1;
  PressKey('C');
  for (int page = 0; page < 6; ++page) PressKey('c');
  TypeSinglePlateRun("1.65");
  PressKey('Y');
  Type("");
  Type("");
  PressKey('N');
  Type("0");
  Type("0.002");
  // Keeps the step, the density and the quality; the velocity comes next.
  for (int entry = 0; entry < 3; ++entry) Type("");
  Type("1000");
  Type("");
  Type("");
  PressKey('N');
  EXPECT_EQ(Run(Program::kCorvane), 0);
}

TEST_F(Dialogue, FixedScreensStateTheCoresLimits) {
  RunThroughTheFixedScreens();
  const std::string ceiling(nbl::detail::kNblCeilingText);
  const std::string velocity(nbl::detail::kMaximumStrikingVelocityText);
  const std::string obliquity(nbl::detail::kMaximumObliquityText);
  // The numbers come from the core's own limit texts, so changing a limit without rewording the
  // screens fails here.
  for (const std::string& text :
       {"MAXIMUM COMPUTED NBL = " + ceiling + " FEET/SECOND.",
        "MAXIMUM ALLOWED STRIKING VELOCITY " + velocity + " FEET/SECOND\n",
        "No penetration possible -- NBL > " + ceiling + " feet/second\n",
        "-NBL(Actual)>*" + ceiling + "*",
        "cover 0 to " + obliquity + " degrees, the range of obliquity that the program accepts."}) {
    EXPECT_NE(Transcript().find(text), std::string::npos) << text;
  }
}

// The density help and the introduction name each material preset of
// the other front ends with its density, in their own words.
TEST_F(Dialogue, FixedScreensNameTheMaterialPresets) {
  const struct {
    std::string_view key;
    // The density help's, "IRON & STEEL = 0.2833"; empty for a preset
    // the fixed screens do not name.
    std::string_view helpName;
    std::string_view introAfter;  // the introduction's words after the density
  } kNamed[] = {
      {"steel", "IRON & STEEL", " for iron and steel"},
      {"aluminium", "ALUMINUM", " lb per cubic inch for aluminum"},
      {"titanium", "TITANIUM", " for titanium"},
  };
  RunThroughTheFixedScreens();
  std::string flowing = Transcript();
  // The introduction wraps its prose, so a density and the words after it may fall on two lines;
  // with spaces for newlines the phrase is found either way.
  std::replace(flowing.begin(), flowing.end(), '\n', ' ');
  for (const MaterialPreset& preset : kMaterialPresets) {
    const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                    [&](const auto& row) { return row.key == preset.key; });
    // A preset without a row in kNamed stops the test, so adding a preset means deciding here how
    // the screens name it.
    ASSERT_NE(named, std::end(kNamed)) << preset.key << ": how do the fixed screens name it?";
    if (named->helpName.empty()) continue;
    std::ostringstream density;
    // Default stream formatting drops trailing zeros and keeps at most six significant digits,
    // which gives the "0.2833" form of the screens.
    density << preset.densityLbPerIn3;
    const std::size_t help = Transcript().find(std::string(named->helpName) + " ");
    ASSERT_NE(help, std::string::npos) << preset.key;
    // Cuts the transcript from the name to the end of its line, so the density must stand on the
    // same line as the name.
    const std::string helpLine = Transcript().substr(help, Transcript().find('\n', help) - help);
    EXPECT_NE(helpLine.find("= " + density.str()), std::string::npos) << helpLine;
    EXPECT_NE(flowing.find(density.str() + std::string(named->introAfter)), std::string::npos)
        << preset.key;
  }
}

// The diameter is answered but the weight is not: the run ends with status 1 and writes nothing
// after the open prompt.
TEST_F(Dialogue, EndOfInputAnywhereEndsWithStatusOne) {
  PressKey('S');
  Type("3");
  EXPECT_EQ(Run(Program::kCorvane), 1);
  EXPECT_TRUE(Transcript().ends_with("Projectile Total Weight (Pounds): "));
}

}  // namespace
