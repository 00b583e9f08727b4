// `corvane`: the ballistic-limit calculator for a flat-nose AP shot whose
// nose is flat over its full width.
#include "apps/corvane/corvane_profile.h"
#include "frame/console.h"
#include "frame/driver.h"

int main() {
  CorvaneModel model;
  const ProgramProfile profile = CorvaneProfile(CorvaneModelHooks(model));
  TerminalConsole console;
  return RunProgram(profile, console);
}
