// `tessary`: the ballistic-limit calculator for a tapered flat-nose AP shot
// (a truncated cone with a flat face 0.85 caliber wide).
#include "apps/tessary/tessary_profile.h"
#include "frame/console.h"
#include "frame/driver.h"

int main() {
  TessaryModel model;
  const ProgramProfile profile = TessaryProfile(TessaryModelHooks(model));
  TerminalConsole console;
  return RunProgram(profile, console);
}
