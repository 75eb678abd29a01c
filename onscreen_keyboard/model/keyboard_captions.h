#pragma once

#include "keyboard_types.h"

#include <array>
#include <string_view>

// Captions are 8-bit text; the blanks inside some of them widen their buttons
// and are appended to the buffer on a press, so they are part of the caption.
// Indexed by indexOf(button).
using CaptionTable = std::array<std::string_view, ButtonCount>;

extern const CaptionTable NormalCaptions; // shift off
extern const CaptionTable ShiftedCaptions; // shift on
