// Tells a Python user that a call's numbers rest on inputs outside the
// data the shot's model was fitted to (the core's DataRange): one
// nbl.ExtrapolationWarning per call, through Python's warnings, never a
// change to a number. It names the shot's diameter and weight with their
// values and data, and for obliquities and plates the side of the data
// they leave ("plates above 0.67 caliber"), in the shot's units. So the
// text is the same for every call of a shot that leaves the data the same
// way, and warnings' default filter shows it once per line of code.
// Warn needs the GIL; Add does not.
#pragma once

#include <string>
#include <vector>

#include "core/nbl_core.h"
#include "tables/units.h"

// The least and greatest of values already accepted, to judge a whole
// array by its two ends (each input is judged alone, so the ends say
// everything). Requires: count > 0, no NaN.
struct Extremes {
  double lowest = 0;
  double highest = 0;
};
[[nodiscard]] Extremes ExtremesOf(const double* values, std::size_t count);

class OutsideDataNote {
 public:
  // Adds what lies outside; DataRange's error, which inputs already
  // accepted never give, adds nothing.
  void Add(const nbl::Result<std::vector<nbl::OutsideData>>& outside, Units units);

  // Issues the warning when anything was added. Raises what warnings
  // raises when a filter turns the warning into an error.
  void Warn(nbl::Nose nose) const;

 private:
  struct Phrase {
    nbl::Input input;  // its rank: shot values, then obliquities, then plates
    std::string text;
  };
  std::vector<Phrase> phrases_;  // each text once
};
