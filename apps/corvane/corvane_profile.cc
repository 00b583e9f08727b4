#include "apps/corvane/corvane_profile.h"

#include "apps/corvane/introduction_pages.h"
#include "core/nose_model.h"

using nbl::detail::BuildCorrectionTable;
using nbl::detail::EvaluateFullFlatPlate;
using nbl::detail::kFullFlatRules;

namespace {

constexpr std::string_view kTitleLines[] = {
    "           *** FLAT NOSE ARMOR PENETRATION PROGRAM VERSION 3.0 ***",
    " BALLISTIC LIMIT & ENERGY COMPUTATION FOR A FLAT-NOSE STEEL AP SHOT PROJECTILE",
    "                                 VERSUS",
    "   WWII U.S. NAVY CLASS B ARMOR/STS OF 115,000 PSI TENSILE STRENGTH (DEFAULT)",
    "                                   OR",
    " OTHER METAL ARMOR OR PROJECTILE WITH KNOWN TEST RESULTS TO ALLOW INPUT VALUES",
    "   **>> INCLUDES PLUG WEIGHT, EXIT ANGLE, REMAINING VELOCITY, & SHATTER <<**",
    " **>>OPTIONS: NBL ONLY FOR MULTIPLE PLATES OR ALL OUTPUTS FOR SINGLE PLATE<<**",
};

constexpr std::string_view kElongationNote[] = {
    "PERCENT ELONGATION NOT USED WITH A FLAT NOSE.  MINIMUM OF 4 INCHES OF PLATE",
    "STRETCHING NEEDED FOR ANY EFFECT.  SHEARING OUT OF A PLUG DOES NOT DO THIS.",
};

constexpr std::string_view kFirstPageQuestion =
    "REASONS FOR UPDATING PROGRAM TO VERSION 3.0: To Begin Inputs Type S Else Type C";

constexpr std::string_view kContinuePrompt = "****>>>> Type C To Continue";
constexpr std::string_view kLastPagePrompt =
    "****>>>> This Was Last Introduction Page.  Type C to Start Inputs.";

constexpr std::string_view kDefaultsSummary[] = {
    "     Plate Quality = 1 (STS), Projectile Weight = 13, Projectile Diameter = 3",
    "     Armor Density = 0.2833 (Steel), Impact Obliquity = 0 (=Right-Angles)",
    "     Right-Angles Shatter Thickness = .8 (STS), Minimum Thickness Step = .001",
};

constexpr std::string_view kShatterHelpOpening[] = {
    "SHATTERED PENETRATION MAKES AN ENLARGED, IRREGULAR HOLE OF CIRCA DOUBLE VOLUME.",
};

std::vector<IntroductionPage> IntroductionPages() {
  std::vector<IntroductionPage> pages;
  for (int index = 0; index < corvane::kIntroductionPageCount; ++index) {
    const bool last = index + 1 == corvane::kIntroductionPageCount;
    pages.push_back({corvane::IntroductionPageLines(index),
                     last ? kLastPagePrompt : kContinuePrompt});
  }
  return pages;
}

}  // namespace

ModelHooks CorvaneModelHooks(CorvaneModel& model) {
  return {
      .buildTables = [&model] { model.correctionTable = BuildCorrectionTable(); },
      .prepareRun = {},
      .evaluatePlate =
          [&model](const ImpactCase& impact, LimitResult& result) {
            EvaluateFullFlatPlate(model.correctionTable, impact, result);
          },
  };
}

ProgramProfile CorvaneProfile(ModelHooks model) {
  return ProgramProfile{
      .titleLines = kTitleLines,
      .elongationNote = kElongationNote,
      .firstPageQuestion = kFirstPageQuestion,
      .introductionPages = IntroductionPages(),
      .defaultsSummary = kDefaultsSummary,
      .initialShatterThicknessNormalCal = kFullFlatRules.initialShatterThicknessNormalCal,
      .input = {.maximumThicknessLabel = "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS =",
                .shatterHelpOpening = kShatterHelpOpening,
                .shatterValuesHeading = {},
                .shatterHelpClosing = {},
                .blankLineAfterShatterEntry = false,
                .shatterThicknessScale = kFullFlatRules.shatterThicknessScale},
      .results = {.blankLinesInBlock = false,
                  .blockShatterScale = 1000,
                  .shatteredVerdict =
                      "Projectile shattered.  Double calculated NBL and, if any, plug weight.",
                  .unshatteredVerdict = "Projectile not shattered.  Use regular "
                                        "calculated NBL and, if any, plug weight.",
                  .plugExplanationLines =
                      {"SHATTERED PROJECTILE PLUG WEIGHT = 1.333 x UNSHATTERED PLUG "
                       "WEIGHT (ONE TEST",
                       "RESULT), FORMED BY ENLARGED, IRREGULAR HOLE.  PLUG USUALLY "
                       "REMAINS IN ONE"},
                  .plugRule = kFullFlatRules.plugRule,
                  .blankLineAfterExitAngle = false},
      .model = std::move(model),
  };
}
