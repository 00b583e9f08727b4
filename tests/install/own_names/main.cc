// A user's program whose own global Int(double) and ThicknessFactor(float,
// float) share their names with internals of the core. It links against
// the installed core and must get its own answers from its own functions
// and the core's from the core. Prints one line and exits 0 when all
// agree; says which call went wrong and exits 1 otherwise.
#include <cstdio>

#include <nbl_core.h>

double Int(double value);  // helpers.cc, a library after the core

// The user's own thickness factor: nothing like the model's.
float ThicknessFactor(float first, float second) { return first * second; }

int main() {
  int failures = 0;
  if (Int(2.7) != 3) {
    std::printf("Int(2.7) = %g, not the user's 3\n", Int(2.7));
    ++failures;
  }
  if (ThicknessFactor(2, 3) != 6) {
    std::printf("ThicknessFactor(2, 3) = %g, not the user's 6\n",
                double{ThicknessFactor(2, 3)});
    ++failures;
  }
  // The core's own limit of the default shot at 0.55 caliber.
  const nbl::Result<nbl::PlateLimits> limits =
      nbl::EvaluatePlate(nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat), 0.55);
  if (!limits.ok() || limits.value().nblActualFps != 718) {
    std::printf("the core's NBL at 0.55 caliber is not 718 ft/s\n");
    ++failures;
  }
  if (failures == 0) std::printf("own names kept: Int 3, ThicknessFactor 6, NBL 718\n");
  return failures == 0 ? 0 : 1;
}
