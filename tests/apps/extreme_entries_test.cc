// Entries at the far ends of what the limits accept, in both programs and
// both kinds of run: every run must reach "Run Again (Y/N)? ", no screen
// may show nan or inf, and no value computed on the way may be NaN. Only
// the limits, the energy densities and the plug weight may be infinite:
// such entries take the model's chain of factors, the impact energy or the
// plug's volume beyond single range (value_checks.h gives each reason).
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "frame/driver.h"
#include "frame/scripted_console.h"
#include "tests/support/value_checks.h"

namespace {

struct Extreme {
  const char* diameter;
  const char* weight;
  const char* quality;
  const char* density;
  const char* obliquity;
  const char* shatter;
};

// Single-plate thicknesses in inches are whole thousandths, so the
// single-plate runs take diameters of at least 1/6000 inch; the table,
// in calibers, takes any.
const Extreme kSinglePlateCases[] = {
    {"0.001", "1e-30", "1e-30", "1e-30", "0", "1e-30"},
    {"0.001", "1e30", "1e30", "1e30", "80", "1e30"},
    {"1e30", "1e-30", "1e30", "1e30", "80", "1e-30"},
    {"1e30", "1e30", "1e-30", "1e-30", "0", "1e30"},
    {"27.68", "13000", "1", "0.2833", "30", "0.8"},
    {"1e-3", "1e30", "1", "0.2833", "0.001", "0.8"},
};

const Extreme kTableCases[] = {
    {"1e-30", "1e30", "1e30", "1e-30", "0", "1e-30"},
    {"1e-30", "1e-30", "1e-30", "1e30", "80", "1e30"},
    {"1e30", "1e-30", "1e30", "1e-30", "80", "1e30"},
    {"1e30", "1e30", "1e-30", "1e30", "0", "1e-30"},
    {"3e38", "1e-45", "3e38", "3e38", "60", "1e-45"},
    {"1e-45", "3e38", "1e-45", "1e-45", "44.99999", "3e38"},
};

std::string Line(const std::string& text) { return text + "\n"; }

std::string SinglePlateScript(const Extreme& row, const std::string& thicknessIn) {
  return Line(row.diameter) + Line(row.weight) + "Y" + Line(thicknessIn) +
         Line(row.density) + Line(row.quality) + Line("3500") + Line(row.obliquity) +
         Line(row.shatter);
}

// From 0 to 6 calibers in two steps, and a second table of the thinnest
// plates.
std::string TableScript(const Extreme& row) {
  const std::string answers = Line(row.density) + Line(row.quality) + Line("1") +
                              Line(row.obliquity) + Line(row.shatter);
  return Line(row.diameter) + Line(row.weight) + "N" + Line("0") + Line("6") + Line("3") +
         answers + "Y" + Line("") + Line("") + "N" + Line("2") + Line("2.003") +
         Line("0.001") + answers;
}

// Runs the scripted runs, runCount in all, the first singlePlateRuns of
// them single-plate runs, and checks them.
void ExpectSoundRuns(const ProgramProfile& profile, const std::string& runs, int runCount,
                     int singlePlateRuns, const std::string& name) {
  ValueChecks checks;
  ScriptedConsole console("S" + runs + "N");
  EXPECT_EQ(RunProgram(WithValueChecks(profile, checks), console), 0) << name;
  for (const std::string& fault : checks.faults) ADD_FAILURE() << name << ": " << fault;
  EXPECT_GE(checks.platesEvaluated, runCount) << name;
  EXPECT_EQ(checks.reportsComputed, singlePlateRuns) << name;
  // The screen shows no word for a value that is not a number.
  const std::string& transcript = console.Transcript();
  static const std::regex nonFinite("nan|inf", std::regex::icase);
  EXPECT_FALSE(std::regex_search(transcript, nonFinite)) << name;
  int finished = 0;
  for (std::size_t at = transcript.find("Run Again (Y/N)? "); at != std::string::npos;
       at = transcript.find("Run Again (Y/N)? ", at + 1)) {
    ++finished;
  }
  EXPECT_EQ(finished, runCount) << name;
}

std::string Describe(const Extreme& row) {
  return std::string("D=") + row.diameter + " W=" + row.weight + " QA=" + row.quality +
         " density=" + row.density + " OB=" + row.obliquity + " shatter=" + row.shatter;
}

class ExtremeEntries : public ::testing::TestWithParam<bool> {
 protected:
  ProgramProfile Profile() {
    return GetParam() ? TessaryProfile(TessaryModelHooks(tessary_))
                      : CorvaneProfile(CorvaneModelHooks(corvane_));
  }
  CorvaneModel corvane_;
  TessaryModel tessary_;
};

TEST_P(ExtremeEntries, SinglePlatesAtBothThicknessLimits) {
  const ProgramProfile profile = Profile();
  for (const Extreme& row : kSinglePlateCases) {
    const double diameterIn = std::stod(row.diameter);
    const std::string thinnest = std::to_string(0.001 * diameterIn + 0.0005);
    const std::string thickest = std::to_string(6 * diameterIn);
    ExpectSoundRuns(profile,
                    SinglePlateScript(row, thickest) + "Y" + SinglePlateScript(row, thinnest),
                    2, 2, Describe(row));
  }
}

TEST_P(ExtremeEntries, TablesFromZeroToSixCalibers) {
  const ProgramProfile profile = Profile();
  for (const Extreme& row : kTableCases) {
    ExpectSoundRuns(profile, TableScript(row), 2, 0, Describe(row));
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ExtremeEntries, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "tessary" : "corvane"; });

}  // namespace
