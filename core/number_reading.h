// The rule by which typed text becomes a number, shared by the dialogue's
// entries and every front end that takes numbers as text (the command line,
// the web page), so a value reads the same everywhere. Only digits, one
// point, an exponent letter and signs are ever converted: "inf", "nan",
// hexadecimal and locale forms are never numbers here. Results are double.
#pragma once

#include <optional>
#include <string_view>

namespace nbl::detail {

// The dialogue's reading: blanks (spaces, tabs) skipped, an optional sign,
// digits with at most one point, an optional exponent (E or e, optional
// sign, digits). Reading stops at the first character that cannot continue
// the number; text that does not begin with one reads as 0. A value beyond
// double range reads as an infinity of its sign.
[[nodiscard]] double ReadNumber(std::string_view text);

// The whole text as one number by the same rule: empty when anything else
// is in the text, blanks included, or when it holds no digit. Too large a
// magnitude reads as an infinity.
[[nodiscard]] std::optional<double> ReadWholeNumber(std::string_view text);
// The same into `value`, left as it was when the text is not a number:
// for a reader of many numbers, whose value then passes in a register.
[[nodiscard]] bool ReadWholeNumber(std::string_view text, double& value);

}  // namespace nbl::detail
