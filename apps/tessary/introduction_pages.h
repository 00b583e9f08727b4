// The introduction page of tessary: first-person notes of the program's author
// on why version 2.0 changed the tapered-flat-nose model and on the test data
// it rests on. The driver shows it when the user answers C on the first page,
// on a cleared screen and followed by its end prompt, which the program
// profile holds (it is not one of the lines here).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tessary {

// The lines of each introduction page, in order; the end prompt follows the
// last line. The page fits the 43-row screen together with its prompt and
// every line fits an 80-column row. An index other than 0 gives no lines.
[[nodiscard]] std::span<const std::string_view> IntroductionPageLines(
    int pageIndex);  // 0-based, 0 only

inline constexpr int kIntroductionPageCount = 1;

}  // namespace tessary
