#include "frame/number_output.h"

#include <algorithm>
#include <cstddef>

#include "frame/number_form.h"

void WriteNumber(Console& console, float value) {
  if (char* const room = console.RoomOnRow(kNumberFormRoom)) {
    // Formed in place in the console's buffer.
    console.TakeOnRow(static_cast<std::size_t>(WriteNumberForm(value, room) - room));
    return;
  }
  char text[kNumberFormRoom];
  // The form is never longer than its maximum; the bound tells the
  // compiler so.
  const auto length = static_cast<std::size_t>(WriteNumberForm(value, text) - text);
  console.WriteText({text, std::min<std::size_t>(length, kNumberFormMaxLength)});
}

void WriteNumberLine(Console& console, float value) {
  WriteNumber(console, value);
  console.WriteLine();
}

void WriteLabelledLine(Console& console, std::string_view label, float value,
                       std::string_view unit) {
  WriteLabelled(console, label, value);
  console.WriteLine(unit);
}
