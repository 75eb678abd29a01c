/*
 * Decides whether a TV key code repeats while held, by looking it up in a fixed table of eight
 * codes.
 */
#include "held_keys.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 8> RepeatingKeys {
    "KEY_VOLUP",
    "KEY_VOLDOWN",
    "KEY_CHUP",
    "KEY_CHDOWN",
    "KEY_UP",
    "KEY_DOWN",
    "KEY_LEFT",
    "KEY_RIGHT",
};

} // namespace

bool repeatsWhileHeld(std::string_view keyCode)
{
    // A linear search for an exact, case-sensitive match; any code not in the table gets false.
    return std::find(RepeatingKeys.begin(), RepeatingKeys.end(), keyCode) != RepeatingKeys.end();
}
