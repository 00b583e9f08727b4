// The common plate materials by name, for every front end that offers a
// choice of material instead of a typed density: nbl-table's --material
// and a list of shots' material column, the page's material choice, and
// Python's nbl.MATERIALS. Each is a word that selects it ("steel"), its
// name in texts ("Iron and steel") and its density in pounds per cubic
// inch, the model's unit, as the density entry reads it. The dialogue
// names the same materials in its fixed help screens.
#pragma once

#include <string_view>

namespace nbl::detail {

struct MaterialPreset {
  std::string_view key;   // the word that selects it
  std::string_view name;  // in texts
  double densityLbPerIn3 = 0;
};

// Every preset, in the order the front ends list them; the default
// density (core/nbl_core.h) is the first's.
inline constexpr MaterialPreset kMaterialPresets[] = {
    {"steel", "Iron and steel", 0.2833},
    {"aluminium", "Aluminium", 0.0972},
    {"titanium", "Titanium", 0.2422},
};

// The preset that `key` selects; null for another word.
[[nodiscard]] constexpr const MaterialPreset* MaterialOfKey(std::string_view key) {
  for (const MaterialPreset& preset : kMaterialPresets) {
    if (preset.key == key) return &preset;
  }
  return nullptr;
}

}  // namespace nbl::detail
