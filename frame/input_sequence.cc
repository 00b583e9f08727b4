/*
 * Leads the user through the entries of one run and leaves an ImpactCase complete with its derived
 * values. The diameter is asked first because the thickness limits, the inch equivalents and the
 * caliber conversion all use it. The plate question then picks one of two branches, and each calls
 * CheckPlateMode before prompting, so that an entry cannot offer a value left by the other kind of
 * run. The steps share only the console and the ImpactCase, whose fields hold the value that an
 * empty line keeps.
 */
#include "frame/input_sequence.h"

#include "frame/entry.h"
#include "frame/number_form.h"
#include "frame/number_output.h"

using nbl::detail::ComputeDerivedValues;
using nbl::detail::DefaultImpactCase;
using nbl::detail::kDefaultThicknessStepCal;
using nbl::detail::MaximumThicknessStepCal;
using nbl::detail::RoundScaled;
using nbl::detail::StartAtInitialThickness;
using nbl::detail::ThousandthsTimes;

namespace {

// The empty last string gives the blank line between this help and the density prompt.
constexpr std::string_view kDensityHelp[] = {
    "PLATE DENSITY VARIES WITH PLATE MATERIAL USED.  THREE COMMON MATERIALS ARE:",
    "     IRON & STEEL = 0.2833 (Default)",
    "     ALUMINUM     = 0.0972",
    "     TITANIUM     = 0.2422",
    "ACTUAL DENSITIES MAY VARY SLIGHTLY FROM ALLOY TO ALLOY, OF COURSE.",
    "",
};

// The middle of the shatter help, the same in both programs.
constexpr std::string_view kShatterHelpReasons[] = {
    "PROJECTILE SHATTER HERE DEPENDS ON PROJECTILE STRENGTH, IMPACT OBLIQUITY,",
    "PLATE HARDNESS, & PLATE THICKNESS.  IT DOES NOT DEPEND ON STRIKING VELOCITY,",
    "SO THIS IS NOT SHOCK-INDUCED SHATTER (AS AGAINST FACE-HARDENED ARMOR), BUT IS",
    "INSTEAD DUE TO THE NOSE BEING CRUSHED BY THE PROJECTILE BODY BEHIND IT WHEN",
    "IT SUDDENLY DECLERATES ON IMPACT.  THINNER PLATES DEFORM AND REDUCE THE FORCE",
    "ON THE NOSE.  OBLIQUITY HAS ONLY A RATHER SMALL EFFECT HERE, UNLIKE FOR SHOCK-",
    "INDUCED SHATTER, SO THE SHATTER PLATE THICKNESS LINEARLY DROPS SLOWLY WITH",
    "OBLIQUITY TO 75% OF THE RIGHT-ANGLES VALUE AT 60 DEGREES (THIS IS MINIMUM).",
    "FOR A STRONG WWII AP PROJECTILE AT RIGHT ANGLES, THE FOLLOWING SHATTERS IT:",
};

// Kept apart from the reasons above because a program's own heading may stand between the two
// blocks.
constexpr std::string_view kShatterHelpValues[] = {
    "   TYPICAL WWII STS-TYPE ARMOR       STEEL = 0.8  CALIBER (TESTS)",
    "   TYPICAL HIGH TENSILE CONSTRUCTION STEEL = 1.05 CALIBER (TESTS)",
    "   TYPICAL MILD                      STEEL = 1.15 CALIBER (ESTIMATE)",
    "   WROUGHT IRON (CONSTRUCTION & ARMOR)     = 1.25 CALIBER (ESTIMATE)",
    "THESE VALUES WILL GO DOWN WITH SOFTER OR MORE BRITTLE PROJECTILES.",
};

void AskProjectile(Console& console, ImpactCase& impact) {
  PromptedEntry(console, kDiameterEntry, impact);
  console.WriteLine();
  PromptedEntry(console, kWeightEntry, impact);
  console.WriteLine();
}

// Only informs the user; the limits that reject a value belong to the entries. For a diameter of 8
// the lines show 48 INCHES and .008 INCH.
void WriteThicknessLimits(Console& console, const ProgramProfile& profile,
                          const ImpactCase& impact) {
  const double diameterIn = impact.projectileDiameterIn;
  console.WriteLine("ALL THICKNESS ENTRIES ROUNDED TO THE NEAREST 0.001 UNIT");
  const double maximumIn = 6 * diameterIn;
  console.WriteText(profile.input.maximumThicknessLabel);
  WriteNumber(console, static_cast<float>(maximumIn));
  console.WriteLine(maximumIn <= 1 ? "INCH" : "INCHES");
  console.WriteText("MINIMUM PLATE THICKNESS ALLOWED IS .001 CALIBER =");
  WriteNumber(console, static_cast<float>(double{0.001f} * diameterIn));
  console.WriteLine("INCH");
  console.WriteLine();
}

// The step returns to its default, not to 0, because AskThicknessStep shows it as the current step
// and an empty line would keep it.
void ClearThicknessFields(ImpactCase& impact) {
  impact.plateThicknessIn = 0;
  impact.plateThicknessCal = 0;
  impact.initialThicknessCal = 0;
  impact.finalThicknessCal = 0;
  impact.thicknessStepCal = kDefaultThicknessStepCal;
}

void RunSinglePlateBranch(Console& console, ImpactCase& impact) {
  CheckPlateMode(impact, PlateMode::kSingle);
  console.WriteLine();
  PromptedEntry(console, kPlateThicknessEntry, impact);
  // The quotient is passed in thousandths of a caliber, with the scale as second argument: 3
  // inches on a diameter of 8 gives 375, stored as 0.375. The diameter must not be 0 here.
  impact.plateThicknessCal = RoundScaled(
      1000.0 * impact.plateThicknessIn / impact.projectileDiameterIn, 1000.0);
  console.WriteLine();
  WriteLabelledLine(console, "Plate Thickness (Calibers):", impact.plateThicknessCal);
  console.WriteLine();
  // CheckPlateMode clears only on a change of mode, so the range fields are reset here for every
  // single-plate run, including the first.
  impact.initialThicknessCal = 0;
  impact.finalThicknessCal = 0;
  impact.thicknessStepCal = kDefaultThicknessStepCal;
}

// Call this after the initial and final thicknesses are stored, since the maximum step is worked
// out from the case as it stands.
void AskThicknessStep(Console& console, ImpactCase& impact) {
  const float diameterIn = impact.projectileDiameterIn;
  WriteLabelledLine(console, "CURRENT THICKNESS STEP (CALIBERS) =", impact.thicknessStepCal);
  WriteLabelledLine(console, "CURRENT THICKNESS STEP (INCHES)   =",
                            ThousandthsTimes(impact.thicknessStepCal, diameterIn));
  console.WriteLine();
  const float maximumStepCal = MaximumThicknessStepCal(impact);
  WriteLabelledLine(console, "MAXIMUM THICKNESS STEP (CALIBERS) =", maximumStepCal);
  WriteLabelledLine(console, "MAXIMUM THICKNESS STEP (INCHES)   =",
                            ThousandthsTimes(maximumStepCal, diameterIn));
  console.WriteLine();
  // This limit varies with the run, so it is passed as an argument; it is the same value the user
  // has just been shown.
  PromptedEntry(console, kThicknessStepEntry, impact, maximumStepCal);
  console.WriteLine();
  WriteLabelledLine(console, "PLATE THICKNESS STEP (INCHES):",
                            ThousandthsTimes(diameterIn, impact.thicknessStepCal));
  console.WriteLine();
}

void RunMultiPlateBranch(Console& console, ImpactCase& impact) {
  CheckPlateMode(impact, PlateMode::kMulti);
  console.WriteLine();
  PromptedEntry(console, kInitialThicknessEntry, impact);
  // Must run before the next labelled line, which shows plateThicknessIn as the initial thickness
  // in inches although the user typed calibers.
  StartAtInitialThickness(impact);
  console.WriteLine();
  WriteLabelledLine(console, "INITIAL PLATE THICKNESS (INCHES):", impact.plateThicknessIn);
  console.WriteLine();
  PromptedEntry(console, kFinalThicknessEntry, impact);
  console.WriteLine();
  // The final thickness in inches is only shown, not stored; plateThicknessIn stays at the start
  // of the range.
  WriteLabelledLine(console, 
      "FINAL PLATE THICKNESS (INCHES):",
      ThousandthsTimes(impact.projectileDiameterIn, impact.finalThicknessCal));
  console.WriteLine();
  AskThicknessStep(console, impact);
  console.WriteLines(kDensityHelp);
}

void AskMaterialAndImpact(Console& console, ImpactCase& impact) {
  PromptedEntry(console, kPlateDensityEntry, impact);
  console.WriteLine();
  console.WriteLine(
      "PLATE QUALITY FACTOR (QA) DIRECTLY MULTIPLIES STANDARD STS (QA = 1.00) NBL");
  console.WriteLine();
  PromptedEntry(console, kPlateQualityEntry, impact);
  console.WriteLine();
  // The 3500 is plain text. The entry's own limit comes with its kind, so a change to one needs
  // the other changed too.
  console.WriteLine("MAXIMUM ALLOWED STRIKING VELOCITY 3500 FEET/SECOND");
  console.WriteLine();
  PromptedEntry(console, kStrikingVelocityEntry, impact);
  console.WriteLine();
  PromptedEntry(console, kObliquityEntry, impact);
}

void AskShatterThickness(Console& console, const InputVariant& variant,
                         ImpactCase& impact) {
  console.WriteLine();
  console.WriteLines(variant.shatterHelpOpening);
  console.WriteLines(kShatterHelpReasons);
  // Without this test a program that has no heading would get a stray blank line here.
  if (!variant.shatterValuesHeading.empty()) {
    console.WriteLine(variant.shatterValuesHeading);
  }
  console.WriteLines(kShatterHelpValues);
  console.WriteLines(variant.shatterHelpClosing);
  console.WriteLine();
  PromptedEntry(console, kShatterThicknessEntry, impact);
  if (variant.blankLineAfterShatterEntry) console.WriteLine();
}

// Call only after ComputeDerivedValues, since no entry in this sequence fills these two fields.
void WriteShatterThickness(Console& console, const ImpactCase& impact) {
  WriteLabelledLine(console, "Plate Shatter Thickness at given Obliquity Angle (calibers) =",
                            impact.shatterThicknessCal);
  WriteLabelledLine(console, "Plate Shatter Thickness at given Obliquity Angle (inches)   =",
                            impact.shatterThicknessIn);
  console.WriteLine();
}

}  // namespace

ImpactCase InitialImpactCase(const ProgramProfile& profile) {
  return DefaultImpactCase(profile.initialShatterThicknessNormalCal);
}

void RunInputSequence(Console& console, const ProgramProfile& profile,
                      ImpactCase& impact) {
  AskProjectile(console, impact);
  WriteThicknessLimits(console, profile, impact);
  // KeyChoice returns the upper-case letter, so a typed 'y' arrives here as 'Y'.
  if (KeyChoice(console, kPlateChoiceQuestion) == 'Y') {
    RunSinglePlateBranch(console, impact);
  } else {
    RunMultiPlateBranch(console, impact);
  }
  AskMaterialAndImpact(console, impact);
  AskShatterThickness(console, profile.input, impact);
  // Waits for the last entry, because the shatter thickness at obliquity needs both the obliquity
  // and the right-angles value.
  ComputeDerivedValues(impact, profile.input.shatterThicknessScale);
  WriteShatterThickness(console, impact);
  // Comes last so that the hook receives the derived values as well. The test is needed because
  // calling an empty std::function throws.
  if (profile.model.prepareRun) profile.model.prepareRun(impact);
}

// The old mode is read before it is overwritten. From kNone nothing is cleared, so the starting
// values survive the first run; multi after multi keeps the last range on offer, while multi after
// single clears it.
void CheckPlateMode(ImpactCase& impact, PlateMode chosen) {
  const PlateMode previous = impact.plateMode;
  impact.plateMode = chosen;
  if (previous != PlateMode::kNone && previous != chosen) {
    ClearThicknessFields(impact);
  }
}
