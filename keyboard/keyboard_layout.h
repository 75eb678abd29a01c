#pragma once

#include "keyboard_types.h"

#include <array>

inline constexpr std::size_t kVKRows = 6;
inline constexpr std::size_t kVKColumns = 23;

// Rows of buttons from the left; the first vkbReserved ends a row.
using TVKLayout = std::array<std::array<TVKButton, kVKColumns>, kVKRows>;

// The keyboard's fixed layout: four filled rows, rows 5 and 6 empty.
TVKLayout InitLayout();
