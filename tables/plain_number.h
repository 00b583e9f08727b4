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

// The most characters a plain number takes, with room to spare: 39 digits
// of the largest float with its sign, or the 47 places of the smallest.
inline constexpr int kPlainNumberRoom = 64;

// Writes PlainNumber(value) at `out` and returns its end, for writers that
// build their output in one piece. Requires: a finite value; room for
// kPlainNumberRoom characters at `out`.
char* WritePlainNumber(float value, char* out);

// Appends PlainNumber(value) to `text`. Requires: a finite value.
void AppendPlainNumber(std::string& text, float value);
