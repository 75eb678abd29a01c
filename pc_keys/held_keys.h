#pragma once

#include <string_view>

// Which TV keys send again while held, as on the TV's remote: volume,
// channel and the four arrows. Every other key sends one packet per press,
// however long it is held: Mute, Power off, the digits, the colour keys...
bool repeatsWhileHeld(std::string_view keyCode);
