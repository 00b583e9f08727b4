// The six introduction pages of corvane: first-person notes of the program's
// author on why each version changed the full-flat-nose model and on the
// physics behind it. The driver shows them when the user answers C on the
// first page, each page on a cleared screen and followed by its end prompt,
// which the program profile holds (it is not one of the lines here).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace corvane {

// The lines of each introduction page, in order; the end prompt follows the
// last line. Each page fits the 43-row screen together with its prompt and
// every line fits an 80-column row. An index outside 0..5 gives no lines.
[[nodiscard]] std::span<const std::string_view> IntroductionPageLines(
    int pageIndex);  // 0-based, 0..5

inline constexpr int kIntroductionPageCount = 6;

}  // namespace corvane
