// A libFuzzer target for the number form and the reading rule. Each input
// is read as a typed line (ReadNumber), and its first four bytes, as a
// float bit pattern, and the float the line reads as, are written in the
// number form (FormatNumber). The invariants, each a trap when broken so
// the fuzzer keeps the input that broke it:
// - reading any bytes never crashes and never gives NaN; text after the
//   number that cannot continue it, blanks before it and a minus sign in
//   front of it change the value read as the rule says;
// - a written number is at most 15 characters of the number form: the sign
//   place, at most 7 significant digits with no zero before the point and
//   no trailing zero after it, the exponent form E+NN exactly when the
//   fixed form would need more than 7 digit characters, one blank; it never
//   holds "nan" or "inf";
// - reading a written finite float gives it back to 7 significant digits:
//   within half a unit of the 7th digit, computed in double;
// - an infinity is written as the largest float of its sign, NaN as 0.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "frame/number_form.h"

using namespace nbl::detail;

namespace {

constexpr int kSignificantDigits = 7;
constexpr std::size_t kLongestForm = 15;

[[noreturn]] void Broken(const char* invariant, std::string_view detail) {
  std::fprintf(stderr, "number form invariant broken: %s: [%.*s]\n", invariant,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void Check(bool holds, const char* invariant, std::string_view detail) {
  if (!holds) Broken(invariant, detail);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit characters of the fixed form of a value whose significant digits
// are `count` and whose first digit stands at 10^exponent.
int FixedFormLength(int count, int exponent) {
  if (exponent >= 0) return exponent + 1 > count ? exponent + 1 : count;
  return -exponent - 1 + count;
}

// True when `body` (the text between the sign place and the final blank)
// is a fixed form: "0", whole digits, or digits with a point ending in a
// non-zero digit; never a zero before the point.
bool IsFixedForm(std::string_view body) {
  if (body == "0") return true;
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  if (!whole.empty() && whole[0] == '0') return false;
  for (const char c : whole) {
    if (!IsDigit(c)) return false;
  }
  if (point == std::string_view::npos) {
    return !whole.empty() && whole.size() <= kSignificantDigits;
  }
  const std::string_view fraction = body.substr(point + 1);
  if (fraction.empty() || fraction.back() == '0') return false;
  for (const char c : fraction) {
    if (!IsDigit(c)) return false;
  }
  // The digit characters: those of the whole part and all after the point.
  return whole.size() + fraction.size() <= kSignificantDigits;
}

// True when `body` is an exponent form d[.ddd]E±NN that the fixed form
// could not have written in 7 digit characters.
bool IsExponentForm(std::string_view body) {
  const std::size_t letter = body.find('E');
  if (letter == std::string_view::npos) return false;
  const std::string_view mantissa = body.substr(0, letter);
  const std::string_view exponentText = body.substr(letter + 1);
  if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return false;
  int count = 1;
  if (mantissa.size() > 1) {
    if (mantissa[1] != '.' || mantissa.size() < 3 || mantissa.back() == '0') return false;
    for (const char c : mantissa.substr(2)) {
      if (!IsDigit(c)) return false;
    }
    count += static_cast<int>(mantissa.size() - 2);
  }
  if (count > kSignificantDigits) return false;
  if (exponentText.size() != 3 || (exponentText[0] != '+' && exponentText[0] != '-') ||
      !IsDigit(exponentText[1]) || !IsDigit(exponentText[2])) {
    return false;
  }
  const int magnitude = 10 * (exponentText[1] - '0') + (exponentText[2] - '0');
  const int exponent = exponentText[0] == '-' ? -magnitude : magnitude;
  return FixedFormLength(count, exponent) > kSignificantDigits;
}

bool HasNonFiniteWord(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Half a unit of the 7th significant digit of a non-zero magnitude.
double HalfSeventhDigit(double magnitude) {
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  // log10 may land one off next to a power of ten.
  if (std::pow(10.0, exponent) > magnitude) --exponent;
  if (std::pow(10.0, exponent + 1) <= magnitude) ++exponent;
  return 0.5 * std::pow(10.0, exponent - (kSignificantDigits - 1));
}

void CheckWritten(float value) {
  const std::string written = FormatNumber(value);
  Check(written.size() <= kLongestForm, "longer than 15 characters", written);
  Check(!HasNonFiniteWord(written), "holds nan or inf", written);
  Check(written.size() >= 3 && (written[0] == ' ' || written[0] == '-') && written.back() == ' ',
        "no sign place or final blank", written);
  const std::string_view body = std::string_view(written).substr(1, written.size() - 2);
  Check(IsFixedForm(body) || IsExponentForm(body), "not the number form", written);

  if (std::isnan(value)) {
    Check(written == " 0 ", "NaN not written as 0", written);
    return;
  }
  if (std::isinf(value)) {
    const float largest = std::copysign(std::numeric_limits<float>::max(), value);
    Check(written == FormatNumber(largest), "infinity not written as the largest float",
          written);
    return;
  }
  Check((written[0] == '-') == (value < 0), "sign place wrong", written);
  const double back = ReadNumber(written);
  const double exact = value;
  if (exact == 0) {
    Check(back == 0, "zero does not read back as 0", written);
    return;
  }
  // The bound and the reading are each rounded in double, to a relative
  // 1e-16 or so; the margin allows for that and no more.
  const double bound = HalfSeventhDigit(std::fabs(exact)) * (1 + 1e-6);
  Check(std::fabs(back - exact) <= bound, "does not read back to 7 digits", written);
}

void CheckRead(std::string_view text) {
  const double value = ReadNumber(text);
  Check(!std::isnan(value), "read as NaN", text);

  // Text after the number that cannot continue it changes nothing.
  const std::string followed = std::string(text) + "x";
  Check(ReadNumber(followed) == value, "a letter after the text changed the value", text);
  // Blanks before the number are skipped.
  Check(ReadNumber(" \t" + std::string(text)) == value, "leading blanks changed the value",
        text);
  // A minus sign before a number that starts with a digit or point negates it.
  if (!text.empty() && (IsDigit(text[0]) || text[0] == '.')) {
    Check(ReadNumber("-" + std::string(text)) == -value, "a minus sign did not negate", text);
  }
  // Text that begins with no sign, digit, point or blank is no number.
  if (!text.empty() && !IsDigit(text[0]) && text[0] != '.' && text[0] != '+' &&
      text[0] != '-' && text[0] != ' ' && text[0] != '\t') {
    Check(value == 0, "text that begins with no number read as non-zero", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRead(text);
  // What an entry keeps: the value read, in single precision (an infinity
  // beyond its range).
  CheckWritten(static_cast<float>(ReadNumber(text)));
  if (size >= sizeof(float)) {
    float pattern = 0;
    std::memcpy(&pattern, data, sizeof pattern);
    CheckWritten(pattern);
  }
  return 0;
}
