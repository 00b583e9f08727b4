// `corvane`: the ballistic-limit calculator for a flat-nose AP shot whose
// nose is flat over its full width.
#include "apps/corvane/corvane_profile.h"
#include "frame/console.h"
#include "frame/driver.h"
#include "models/full_flat/full_flat_model.h"

int main() {
  CorrectionTable correctionTable;
  const ProgramProfile profile = CorvaneProfile({
      .buildTables = [&correctionTable] { correctionTable = BuildCorrectionTable(); },
      .prepareRun = {},
      .evaluatePlate =
          [&correctionTable](const ImpactCase& impact, LimitResult& result) {
            EvaluateFullFlatPlate(correctionTable, impact, result);
          },
  });
  TerminalConsole console;
  return RunProgram(profile, console);
}
