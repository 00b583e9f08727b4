/*
 * Supplies the texts, numeric rules and callbacks that turn the common frame into the tapered-nose
 * calculator. The callbacks share one TessaryModel: buildTables fills its tables, prepareRun
 * stores the values of a run, and evaluatePlate reads both to fill a result. The tables must
 * therefore be built before the first plate, and a run prepared before its plates. Model-dependent
 * settings come from kTaperedFlatRules, while the texts are literals that repeat some of the same
 * numbers and have to be kept in step by hand.
 */
#include "apps/tessary/tessary_profile.h"

#include "apps/tessary/introduction_pages.h"
#include "core/nose_model.h"

using nbl::detail::BuildEncsTables;
using nbl::detail::EvaluateTaperedPlate;
using nbl::detail::kTaperedFlatRules;
using nbl::detail::PrepareTaperedRun;

namespace {

constexpr std::string_view kTitleLines[] = {
    "        *** TAPERED FLAT NOSE ARMOR PENETRATION PROGRAM VERSION 2.0 ***",
    " BALLISTIC LIMIT & ENERGY FOR A TAPERED-CONE FLAT-NOSE STEEL AP SHOT PROJECTILE",
    "(TRUNCATED CONE WITH 0.85-CALIBER WIDE FLAT REGION & 0.475-CALIBER NOSE HEIGHT)",
    "                                 VERSUS",
    "   WWII U.S. NAVY CLASS B ARMOR/STS OF 115,000 PSI TENSILE STRENGTH (DEFAULT)",
    "                                   OR",
    "ARMOR OR PROJECTILE OF ANOTHER METAL W/KNOWN TEST RESULTS TO ALLOW INPUT VALUES",
    "   **>> INCLUDES PLUG WEIGHT, EXIT ANGLE, REMAINING VELOCITY, & SHATTER <<**",
    " **>>OPTIONS: NBL ONLY FOR MULTIPLE PLATES OR ALL OUTPUTS FOR SINGLE PLATE<<**",
};

// By the note's own rule the 8-inch minimum is divided by the tapered share of the width. A
// 0.5-caliber flat gives 8/0.5 = 16 inches; this nose, with 0.85 flat, gives 8/0.15, or about 53
// inches.
constexpr std::string_view kElongationNote[] = {
    "PERCENT ELONGATION NOT USED WITH AN ALMOST-FLAT NOSE.  MINIMUM OF 4 INCHES OF",
    "PLATE STRETCHING NEEDED FOR ANY EFFECT.  SHEARING OUT OF A PLUG DOES NOT DO",
    "THIS.  THE TAPER NEEDS TO REDUCE THE WIDTH OF THE FLAT NOSE PORTION TO ABOUT",
    "0.5-CALIBER WIDTH OR LESS TO BEGIN TO HAVE A PROPORTIONAL EFFECT, MEANING THAT",
    "THE TAPERED WIDTH MINUS THE FLAT WIDTH IS USED INSTEAD OF THE TOTAL PROJECTILE",
    "WIDTH IN DETERMINING THE EFFECT OF PERCENT ELONGATION.  FOR EXAMPLE, IF THE",
    "FLAT WIDTH IS 0.5-CALIBER, THEN THE OVER-8-INCH MINIMUM FOR ANY EFFECT NOW HAS",
    "TO BE OVER 16-INCHES (THAT IS, THE FLAT PORTION HAS NO EFFECT HERE).",
};

constexpr std::string_view kFirstPageQuestion =
    "REASONS FOR UPDATING PROGRAM TO VERSION 2.0: (To Skip This Type S, Else Type C)";

constexpr std::string_view kLastPagePrompt =
    "****>>>> End of Introduction Page.  Type C to Start Inputs.";

// These figures are plain text, not formatted from the values in use. A change to
// DefaultImpactCase or to the initial shatter thickness in the rules has to be repeated here.
constexpr std::string_view kDefaultsSummary[] = {
    "     Plate Quality=1 (STS), Projectile Weight=13, Projectile Diameter=3",
    "     Armor Density=0.2833 (Steel), Impact Obliquity=0 (=Right-Angles)",
    "     Right-Angles Shatter Thickness=1.1073 (STS vs Good Steel Projectile)",
    "     Minimum Plate Thickness Step in Multi-Plate Option=0.001",
};

constexpr std::string_view kShatterHelpOpening[] = {
    "A SHATTERED PENETRATION IS ENLARGED, IRREGULAR HOLE OF DOUBLE THE VOLUME OF",
    "A HOLE MADE BY AN UNSHATTERED FULL-WIDTH-FLAT-NOSE PROJECTILE THRU THE PLATE.",
};

constexpr std::string_view kShatterHelpClosing[] = {
    "",
    "A TAPERED FLAT NOSE OF 0.85-CALIBER FLAT WIDTH HAS AN AREA 72.25% OF THE AREA",
    "OF FULL-WIDTH FLAT NOSES, SO, AS A 1ST CRUDE ESTIMATE, I WILL ASSUME THE PLATE",
    "THICKNESS NEEDED TO SHATTER AT RIGHT-ANGLES IS 1/0.7225=1.3841 TIMES THOSE, SO",
    "STS ARMOR=1.1073, HT STEEL=1.4533, MILD STEEL=1.5917, & WROUGHT IRON=1.7301.",
};

}  // namespace

ModelHooks TessaryModelHooks(TessaryModel& model) {
  // Each lambda holds a reference to the model, so copies of the hooks still work on the same
  // state. The run values stay as the last prepareRun left them, and a changed impact is evaluated
  // with them until prepareRun is called again.
  return {
      .buildTables = [&model] { model.encsTables = BuildEncsTables(); },
      .prepareRun =
          [&model](const ImpactCase& impact) { model.runValues = PrepareTaperedRun(impact); },
      .evaluatePlate =
          [&model](const ImpactCase& impact, LimitResult& result) {
            // The model is read when the hook is called, not when it is made, which lets main
            // create the hooks before any table exists.
            EvaluateTaperedPlate(model.encsTables, model.runValues, impact, result);
          },
  };
}

ProgramProfile TessaryProfile(ModelHooks model) {
  // Designated initializers must follow the order in which the fields are declared. Adjacent
  // literals join into one string, so the four plug literals form two lines, split only at the
  // comma between them; a stray or lost comma changes the number of lines.
  return ProgramProfile{
      .titleLines = kTitleLines,
      .elongationNote = kElongationNote,
      .firstPageQuestion = kFirstPageQuestion,
      .introductionPages = {{tessary::IntroductionPageLines(0), kLastPagePrompt}},
      .defaultsSummary = kDefaultsSummary,
      .initialShatterThicknessNormalCal = kTaperedFlatRules.initialShatterThicknessNormalCal,
      .input = {.maximumThicknessLabel = "MAXIMUM PLATE THICKNESS ALLOWED IS 6 CALIBERS   =",
                .shatterHelpOpening = kShatterHelpOpening,
                .shatterValuesHeading =
                    "               ***>>IF USING A FULL-WIDTH FLAT-NOSE<<***",
                .shatterHelpClosing = kShatterHelpClosing,
                .blankLineAfterShatterEntry = true,
                .shatterThicknessScale = kTaperedFlatRules.shatterThicknessScale},
      .results = {.blankLinesInBlock = true,
                  .blockShatterScale = 10000,
                  .shatteredVerdict = "Projectile shattered: Use double NBL &, if hole, "
                                      "full-caliber-width plug weight",
                  .unshatteredVerdict = "Projectile not shattered: Use regular NBL &, if "
                                        "hole, tapered-width plug weight",
                  .plugExplanationLines =
                      {"PLUG WEIGHT IF PROJECTILE SHATTERS IS *DOUBLE* A FULL-FLAT-NOSE "
                       "PLUG WEIGHT,",
                       "FORMED FROM ENLARGED, IRREGULARLY-SHAPED HOLE.  PLUG USUALLY "
                       "REMAINS IN ONE"},
                  .plugRule = kTaperedFlatRules.plugRule,
                  .blankLineAfterExitAngle = true},
      .model = std::move(model),
  };
}
