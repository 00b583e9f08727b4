/*
 * Drives one run from its first plate to its last, alternating model evaluation and output.
 * RunPlates evaluates a plate, then ReportPlateResult prints it and decides whether another
 * follows, advancing the thickness in the shared ImpactCase before it returns true, so the loop
 * evaluates the new thickness next. ResultsRunState carries the block flag and the advance count
 * between calls and must start at zero for each run. LimitResult also persists from plate to
 * plate, which lets the shatter notice appear just once.
 */
#include "frame/results.h"

#include "frame/entry.h"
#include "frame/number_form.h"
#include "frame/number_output.h"
#include "frame/report.h"

using nbl::detail::AdvanceThickness;
using nbl::kNblCeilingFps;
using nbl::detail::RoundScaled;

namespace {

// The table pauses once, when this many advances have been made: after the
// 25th row, and only when a 26th follows.
constexpr int kRowsBeforePause = 24;

// A limit in its table column: the marker, then the value or the ceiling.
void WriteLimitColumn(Console& console, bool shattered, std::string_view name,
                      float nbl) {
  console.WriteText(shattered ? "$" : "-");
  console.WriteText(name);
  // The comparison is strict, so a limit equal to the ceiling still prints as a number.
  if (nbl > kNblCeilingFps) {
    console.WriteText(">*3500*");
  } else {
    console.WriteText("=");
    WriteNumber(console, nbl);
  }
}

}  // namespace

void RunPlates(Console& console, const ProgramProfile& profile,
               ImpactCase& impact, LimitResult& result,
               ResultsRunState& runState) {
  // The model requires a thickness above 0, so a first plate of 0 calibers skips it and is
  // reported with result as passed in.
  if (impact.plateThicknessCal != 0) profile.model.evaluatePlate(impact, result);
  while (ReportPlateResult(console, profile, impact, result, runState)) {
    profile.model.evaluatePlate(impact, result);
  }
}

bool ReportPlateResult(Console& console, const ProgramProfile& profile,
                       ImpactCase& impact, LimitResult& result,
                       ResultsRunState& runState) {
  // PrintTableRow sets blockShown, so later rows skip this; a single-plate run leaves it at 0 but
  // ends after one call.
  if (runState.blockShown == 0) {
    runState.rowCounter = 0;
    PrintFinalResultsBlock(console, impact, profile);
  }
  if (impact.finalThicknessCal == 0) {
    PrintSinglePlateReport(console, impact, result, profile);
    return false;
  }
  PrintTableRow(console, impact, result, runState);
  // Both limits must pass the ceiling: at 3600 and 3400 the table goes on, because one column
  // still has a value to show.
  if (result.nblActual > kNblCeilingFps && result.nblStsDefault > kNblCeilingFps) {
    console.WriteLine("***>> NO MORE NBL DATA -- STOP RUN");
    console.WriteLine();
    return false;
  }
  // Tested after the row is printed, so the final thickness gets its row, and an initial thickness
  // at or above it gives a one-row table.
  if (impact.plateThicknessCal >= impact.finalThicknessCal) {
    console.WriteLine();
    return false;
  }
  // Row 1 is printed with the counter at 0, so 24 here means 25 rows are out. Both stops come
  // first, so a finished table does not pause.
  if (runState.rowCounter == kRowsBeforePause) {
    (void)KeyChoice(console, kTablePauseQuestion);
  }
  AdvanceThickness(impact);
  ++runState.rowCounter;
  return true;
}

void PrintFinalResultsBlock(Console& console, const ImpactCase& impact,
                            const ProgramProfile& profile) {
  const ResultsVariant& variant = profile.results;
  console.WriteLine("                 *****>>>>>>>FINAL RESULTS<<<<<*****");
  if (variant.blankLinesInBlock) console.WriteLine();

  WriteLabelled(console, "PROJ:  DIAMETER  =", impact.projectileDiameterIn);
  console.MoveToColumn(29);
  WriteLabelled(console, "WEIGHT  =", impact.projectileWeightLb);
  console.MoveToColumn(47);
  WriteLabelled(console, "VELOCITY  =", impact.strikingVelocity);
  console.WriteLine();

  WriteLabelled(console, "PLATE: QUALITY   =", impact.plateQuality);
  console.MoveToColumn(29);
  WriteLabelled(console, "DENSITY =", impact.plateDensity);
  console.MoveToColumn(47);
  WriteLabelled(console, "OBLIQUITY =", impact.obliquityDeg);
  console.WriteLine();

  // Shown rounded; the ImpactCase keeps the value as entered.
  const double scale = variant.blockShatterScale;
  WriteLabelled(console, "       SHATTER T @ OB=0 CALIBERS =",
                        RoundScaled(scale * impact.shatterThicknessNormalCal, scale));
  console.MoveToColumn(44);
  WriteLabelled(console, "SHATTER T @ OB CALIBERS =", impact.shatterThicknessCal);
  console.WriteLine();

  if (impact.finalThicknessCal == 0) {
    WriteLabelled(console, "       THICKNESS INCHES =", impact.plateThicknessIn);
    console.MoveToColumn(37);
    WriteLabelled(console, "THICKNESS CALIBERS =", impact.plateThicknessCal);
  } else {
    WriteLabelled(console, "INITIAL T CALIBERS =", impact.initialThicknessCal);
    console.MoveToColumn(29);
    WriteLabelled(console, "FINAL T CALIBERS =", impact.finalThicknessCal);
    console.MoveToColumn(55);
    WriteLabelled(console, "T STEP CALIBERS =", impact.thicknessStepCal);
  }
  console.WriteLine();
  if (variant.blankLinesInBlock) console.WriteLine();
}

void PrintTableRow(Console& console, const ImpactCase& impact,
                   LimitResult& result, ResultsRunState& runState) {
  runState.blockShown = 1;
  // The model raises the notice only from 0, so -1 keeps later shattered plates from announcing it
  // again.
  if (result.shatterNotice == 1) {
    result.shatterNotice = -1;
    console.WriteLine(
        "***>> PROJECTILE SHATTERED FROM NOW ON (NOTE THE '$') -- DOUBLE NBL");
  }
  WriteLabelled(console, "T/D=", impact.plateThicknessCal);
  console.MoveToColumn(13);
  WriteLabelled(console, "-T(Actual)=", impact.plateThicknessIn);
  console.MoveToColumn(32);
  WriteLimitColumn(console, result.shattered == 1, "NBL(Actual)", result.nblActual);
  console.MoveToColumn(53);
  WriteLimitColumn(console, result.stsDefaultShattered == 1, "NBL(STS Default)",
                   result.nblStsDefault);
  console.WriteLine();
}
