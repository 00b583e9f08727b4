// The texts that state a limit of core/nbl_core.h, formed from the limit
// itself at compile time, so that no accepted range a front end writes can
// say another number than the one it tests: the core's errors, nbl-table's
// options and help, the page's fields and the Python module's help.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/nbl_core.h"

namespace nbl::detail {

// A text formed at compile time and held whole, at most 255 characters.
// A text that would not fit is no constant, and the build stops.
class FormedText {
 public:
  constexpr FormedText() = default;
  constexpr FormedText(std::string_view text) { Append(text); }  // NOLINT: implicit

  [[nodiscard]] constexpr FormedText operator+(std::string_view text) const {
    FormedText joined = *this;
    joined.Append(text);
    return joined;
  }
  [[nodiscard]] constexpr FormedText operator+(const FormedText& text) const {
    return *this + text.View();
  }

  [[nodiscard]] constexpr std::string_view View() const { return {chars_, length_}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT: implicit

 private:
  constexpr void Append(std::string_view text) {
    for (const char character : text) chars_[length_++] = character;
  }

  char chars_[256] = {};
  std::size_t length_ = 0;
};

// A count of ten-thousandths in its shortest decimal form: 35000000 is
// "3500", 1524 "0.1524", 10669524 "1066.9524". Not negative.
[[nodiscard]] constexpr FormedText DecimalText(long long tenThousandths) {
  char digits[24] = {};
  int count = 0;
  for (long long rest = tenThousandths; rest > 0 || count < 5; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  int fractionEnd = 0;  // the lowest fraction digit written
  while (fractionEnd < 4 && digits[fractionEnd] == '0') ++fractionEnd;
  FormedText text;
  for (int index = count - 1; index >= 4; --index) text = text + std::string_view(&digits[index], 1);
  if (fractionEnd < 4) text = text + ".";
  for (int index = 3; index >= fractionEnd; --index) {
    text = text + std::string_view(&digits[index], 1);
  }
  return text;
}

// A whole number, "3500".
[[nodiscard]] constexpr FormedText WholeText(long long value) {
  return DecimalText(value * 10000);
}

// The limits as they are written.
inline constexpr FormedText kMaximumStrikingVelocityText =
    WholeText(static_cast<long long>(kMaximumStrikingVelocityFps));
inline constexpr FormedText kMaximumObliquityText =
    WholeText(static_cast<long long>(kMaximumObliquityDeg));
inline constexpr FormedText kNblCeilingText = WholeText(static_cast<long long>(kNblCeilingFps));
static_assert(kMaximumStrikingVelocityFps == static_cast<long long>(kMaximumStrikingVelocityFps) &&
                  kMaximumObliquityDeg == static_cast<long long>(kMaximumObliquityDeg) &&
                  kNblCeilingFps == static_cast<long long>(kNblCeilingFps),
              "the limits are written as whole numbers");

// "a whole number from 1 to 3500", the striking velocity in feet/second.
inline constexpr FormedText kWholeVelocityRangeText =
    FormedText("a whole number from 1 to ") + kMaximumStrikingVelocityText;
// "0 to 80", the obliquity in degrees.
inline constexpr FormedText kObliquityRangeText = FormedText("0 to ") + kMaximumObliquityText;

}  // namespace nbl::detail
