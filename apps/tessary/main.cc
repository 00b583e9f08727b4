// `tessary`: the ballistic-limit calculator for a tapered flat-nose AP shot
// (a truncated cone with a flat face 0.85 caliber wide).
#include "apps/tessary/tessary_profile.h"
#include "frame/console.h"
#include "frame/driver.h"
#include "models/tapered/tapered_model.h"

int main() {
  EncsTables encsTables;
  TaperedRunValues runValues;
  const ProgramProfile profile = TessaryProfile({
      .buildTables = [&encsTables] { encsTables = BuildEncsTables(); },
      .prepareRun =
          [&runValues](const ImpactCase& impact) {
            runValues = PrepareTaperedRun(impact);
          },
      .evaluatePlate =
          [&encsTables, &runValues](const ImpactCase& impact, LimitResult& result) {
            EvaluateTaperedPlate(encsTables, runValues, impact, result);
          },
  });
  TerminalConsole console;
  return RunProgram(profile, console);
}
