// The noses by name, for every front end that reads or writes one: the
// word that selects a nose on nbl-table's command line, in a shot list,
// on the page and in Python ("full", "tapered"), and its name in texts
// ("full flat", "tapered flat"). Every choice by nose is a switch without
// a default, so that a new nose is a compile error wherever it is missing.
#pragma once

#include <optional>
#include <string_view>

#include "core/nbl_core.h"

namespace nbl::detail {

// Every nose, in the order the front ends list them.
inline constexpr Nose kNoses[] = {Nose::kFullFlat, Nose::kTaperedFlat};

// The word that selects the nose; empty for a value outside the enum.
[[nodiscard]] constexpr std::string_view NoseKey(Nose nose) {
  switch (nose) {
    case Nose::kFullFlat: return "full";
    case Nose::kTaperedFlat: return "tapered";
  }
  return {};
}

// The nose's name in texts; empty for a value outside the enum.
[[nodiscard]] constexpr std::string_view NoseName(Nose nose) {
  switch (nose) {
    case Nose::kFullFlat: return "full flat";
    case Nose::kTaperedFlat: return "tapered flat";
  }
  return {};
}

// The nose that `key` selects; empty for another word.
[[nodiscard]] constexpr std::optional<Nose> NoseOfKey(std::string_view key) {
  for (const Nose nose : kNoses) {
    if (NoseKey(nose) == key) return nose;
  }
  return std::nullopt;
}

}  // namespace nbl::detail
