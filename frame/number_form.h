// The three numeric conventions that every screen of both programs shares:
// the one form in which numbers are written, the rule by which a typed line
// becomes a number, and rounding to a fixed step (0.001 or 0.0001) with INT
// as floor. Used by the console layer and by every computation that keeps a
// rounded value. Nothing here touches the terminal. Values kept by the
// programs are single precision; arithmetic here is done in double.
#pragma once

#include <string>
#include <string_view>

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

// The reading rule: blanks skipped, an optional sign, digits with at most one
// point, an optional exponent (E or e, optional sign, digits). Reading stops
// at the first character that cannot continue the number; text that does not
// begin with one reads as 0. Only these characters are ever converted, so
// "inf", "nan", hexadecimal and locale forms read as 0 or stop early.
// A value beyond double range reads as an infinity of its sign.
[[nodiscard]] double ReadNumber(std::string_view text);

// INT: the largest whole number not greater than the value.
[[nodiscard]] double Int(double value);

// INT(s) / scale with s = scaledValue + 0.5 rounded to single precision
// before INT, the quotient rounded to single precision. The caller forms
// scaledValue = scale * x in the order the computation needs, so products
// keep their order: (1000 * thicknessCal) * diameterIn.
[[nodiscard]] float RoundScaled(double scaledValue, double scale);

// The value rounded to the nearest 0.001: RoundScaled(1000 * value, 1000).
[[nodiscard]] float RoundThousandth(double value);

// The value rounded to the nearest 0.0001: RoundScaled(10000 * value, 10000).
[[nodiscard]] float RoundTenThousandth(double value);
