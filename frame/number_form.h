// The numeric conventions that every screen of both programs shares: the
// one form in which numbers are written, and (from the core, which every
// front end shares) the rule by which a typed line becomes a number and
// rounding to a fixed step with INT as floor. Used by the console layer and
// by every computation that keeps a rounded value. Nothing here touches the
// terminal. Values kept are single precision; arithmetic is done in double.
#pragma once

#include <string>

#include "core/number_reading.h"
#include "core/rounding.h"

// The number form: a minus sign or one blank, the value to 7 significant
// digits (halves away from zero) with trailing zeros dropped, no zero before
// the point (".8"), exponent form ("1E+07", "1.100004E-02") when the fixed
// form would need more than 7 digit characters, then one blank.
// A non-finite value never reaches the screen: infinities are written as the
// largest single-precision magnitude with their sign, NaN as 0.
[[nodiscard]] std::string FormatNumber(float value);

// The most characters the number form takes: the sign place, seven digits
// with a point or an exponent ("-1.234567E-38"), and the blank.
inline constexpr int kNumberFormMaxLength = 14;
// The room WriteNumberForm needs: it copies digits in groups of eight, so
// it may store a few bytes past the end of the form.
inline constexpr int kNumberFormRoom = 16;

// Writes the number form of the value at `out`, as FormatNumber gives it,
// and returns the end of the form; for writers that keep their own buffer.
// Requires: room for kNumberFormRoom characters at `out`.
char* WriteNumberForm(float value, char* out);
