// Numbers on the console: a value in the number form (number_form.h) at
// the cursor, alone, after a label, or ending a line. The layer just above
// the console, which writes text only: with a buffering console the form
// goes straight into its buffer, through RoomOnRow and TakeOnRow. Values
// are single precision, written as every screen of both programs shows
// them.
#pragma once

#include <string_view>

#include "frame/console.h"

// Writes the value in the number form (sign place, digits, one blank).
void WriteNumber(Console& console, float value);
// Writes the value in the number form, then the line end.
void WriteNumberLine(Console& console, float value);

// A labelled value: the label, then the number in the number form. Inline,
// so that the search of a literal label for a line end folds away.
inline void WriteLabelled(Console& console, std::string_view label, float value) {
  console.WriteText(label);
  WriteNumber(console, value);
}

// A labelled value that ends its line: the label, the number and the unit
// word (empty: none), then the line end.
void WriteLabelledLine(Console& console, std::string_view label, float value,
                       std::string_view unit = {});
