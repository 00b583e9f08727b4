// Included before every source of the web build when its standard library
// lacks the floating-point overloads of std::to_chars and std::from_chars:
// declares them, forwarding to web/charconv_portable.h, so nbl-table's
// number form and unit conversion compile unchanged and give the same
// digits as the native build.
#pragma once

#include "web/charconv_portable.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return portable_charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return portable_charconv::ToChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return portable_charconv::FromChars(first, last, value);
}

}  // namespace std
