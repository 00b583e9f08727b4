/*
 * Writes the results screen for one plate from a single set of computed figures; the functions
 * here only lay the figures out. The screen grows in stages: a limit above the ceiling ends it
 * after the verdict, a plate without a hole ends it after the energy densities, and only a holed
 * plate gets the plug and collision part. Wording and spacing that differ between the programs
 * come from the profile's ResultsVariant.
 */
#include "frame/report.h"

#include "frame/number_output.h"

using nbl::detail::ComputeSinglePlateFigures;
using nbl::detail::SinglePlateFigures;

namespace {

constexpr std::string_view kPlugExplanationStart[] = {
    "PLUG ALWAYS EJECTED ALONG CALCULATED EXIT ANGLE EVEN IF PROJECTILE REBOUNDS.",
    "PLUG WEIGHT IS MINIMUM (OB=0) PLUG WEIGHT DIVIDED BY COS[(OB+EXIT ANGLE)/2].",
    "PLUG VELOCITY IS AT LEAST EQUAL TO PROJECTILE REMAINING VELOCITY.  IF THE",
    "PROJECTILE SHATTERS, SOME PIECES OF IT WILL REBOUND SIDEWAYS, NOT THRU HOLE.",
};
constexpr std::string_view kPlugExplanationEnd[] = {
    "PIECE IF THE ARMOR FAILS IN A DUCTILE MANNER, BUT BREAKS UP IF ARMOR BRITTLE.",
    "IF PLUG IS AS HEAVY AS OR HEAVIER THAN PROJECTILE, THEN THE PROJECTILE WILL",
    "*ALWAYS* REBOUND DUE TO CONSERVATION OF MOMENTUM ('CUE-BALL EFFECT').",
};

void WriteEnergyDensities(Console& console, const SinglePlateFigures& figures) {
  WriteLabelledLine(console, "Navy Ballistic Limit =", figures.nbl, "feet/second");
  console.WriteLine();
  console.WriteLine(
      "ENERGY DENSITY = IMPACT ENERGY/(VOLUME OF CYLINDRICAL D-DIAM HOLE THRU PLATE):");
  console.WriteLine();
  WriteLabelledLine(console, "**** Energy Density =", figures.energyDensity,
                            "foot-pounds/cubic inch");
  console.WriteLine();
  console.WriteLine(
      "ENERGY DENSITY USING ONLY NBL COMPONENT POINTING AT RIGHT ANGLES TO PLATE FACE:");
  console.WriteLine(
      "(GRAPHS OF THIS QUANTITY VERSUS PLATE THICKNESS IN CALIBERS ARE ILLUMINATING;");
  console.WriteLine(
      "THEY SHOW TRENDS BY ELIMINATING SIMPLE OBLIQUE IMPACT GEOMETRICAL EFFECTS)");
  console.WriteLine();
  // The factor in the label is 1 at right angles and 0.25 at 60 degrees, so the two densities part
  // as obliquity grows.
  WriteLabelledLine(console, "**** Energy Density X COS(OB)^2 =",
                            figures.energyDensityNormal, "foot-pounds/cubic inch");
  console.WriteLine();
}

// Expects figures for a plate with a hole; the caller returns earlier otherwise.
void WritePlugAndCollision(Console& console, const SinglePlateFigures& figures,
                           const ResultsVariant& variant) {
  console.WriteLines(kPlugExplanationStart);
  console.WriteLines(variant.plugExplanationLines);
  console.WriteLines(kPlugExplanationEnd);
  console.WriteLine();
  WriteLabelledLine(console, "Exit Angle (Degrees) =", figures.exitAngleDeg);
  if (variant.blankLineAfterExitAngle) console.WriteLine();
  // Written without a line end, so the next label, which starts with a blank, completes the same
  // line: "Shattered Projectile Plug Weight (Pounds) =".
  console.WriteText(figures.shattered ? "Shattered Projectile" : "Unshattered Projectile");
  WriteLabelledLine(console, " Plug Weight (Pounds) =", figures.plugWeightLb);
  console.WriteLine();
  console.WriteLine(
      "ELASTIC COLLISION WITH PLUG CALCULATED USING REMAINING VELOCITY & EXIT ANGLE:");
  console.WriteLine();
  // The extra blanks in this label line its equals sign up with the one below.
  WriteLabelledLine(console, 
      "Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) =",
      figures.plugVelocity);
  WriteLabelledLine(console, 
      "Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) =",
      figures.projectileVelocity);
}

}  // namespace

void PrintSinglePlateReport(Console& console, const ImpactCase& impact,
                            const LimitResult& result,
                            const ProgramProfile& profile) {
  const ResultsVariant& variant = profile.results;
  const SinglePlateFigures figures =
      ComputeSinglePlateFigures(impact, result, variant.plugRule);
  // The verdict stands before both early returns, so it appears even when no penetration is
  // possible.
  console.WriteLine(figures.shattered ? variant.shatteredVerdict
                                      : variant.unshatteredVerdict);
  console.WriteLine();
  // Tested first, so that neither the limit nor the densities are shown for such a plate.
  if (figures.aboveCeiling) {
    console.WriteLine("No penetration possible -- NBL > 3500 feet/second");
    console.WriteLine();
    return;
  }
  WriteEnergyDensities(console, figures);
  if (!figures.hole) {
    console.WriteLine("No hole through plate.");
    console.WriteLine();
    return;
  }
  WritePlugAndCollision(console, figures, variant);
}
