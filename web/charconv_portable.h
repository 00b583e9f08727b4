// Shortest round-trip text of a float, and reading a double, for a
// standard library whose <charconv> has only the integer overloads
// (Emscripten's libc++ in Debian). The results are those of std::to_chars
// and std::from_chars: the fewest characters that read back as the same
// float, the one nearest the value among equals, in fixed or scientific
// form as asked (general: the shorter, fixed on a tie). web/charconv_shim.h
// puts them behind the std names for the web build; a native test holds
// them to the standard library's. No allocation beyond the result, no
// locale.
#pragma once

#include <charconv>

namespace portable_charconv {

// As std::to_chars(first, last, value) and with std::chars_format::fixed
// or ::scientific; an error with `last` when the text does not fit.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);

// As std::from_chars(first, last, value) for the general format: an
// optional minus, digits with a point, an exponent; "inf" and "nan" too.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace portable_charconv
