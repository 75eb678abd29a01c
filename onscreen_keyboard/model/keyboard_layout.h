#pragma once

#include "keyboard_types.h"

#include <array>

inline constexpr std::size_t RowCount = 6;
inline constexpr std::size_t ColumnCount = 23;

// Rows of buttons from the left; the first Reserved ends a row.
using KeyboardLayout = std::array<std::array<KeyboardButton, ColumnCount>, RowCount>;

// The keyboard's fixed layout: four filled rows, rows 5 and 6 empty.
KeyboardLayout defaultLayout();
