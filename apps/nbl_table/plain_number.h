// The number form of nbl-table's machine-readable output: a plain decimal
// (no exponent, a zero before the point, a minus sign only when negative),
// the shortest one that reads back as the same single-precision value.
// Every value the dialogue shows in full (up to 7 significant digits) comes
// out with the dialogue's digits. Non-finite values have no number form;
// callers decide how to show them.
#pragma once

#include <string>

// Requires: a finite value. Negative zero is written as 0.
[[nodiscard]] std::string PlainNumber(float value);
