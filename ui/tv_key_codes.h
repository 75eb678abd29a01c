#pragma once

#include "keyboard_types.h"

#include <QByteArray>

#include <optional>

// The key code that the TV expects for one of the on-screen keyboard's
// eighteen TV keys; nothing for the typing keys.
std::optional<QByteArray> tvKeyCode(KeyboardButton button);
