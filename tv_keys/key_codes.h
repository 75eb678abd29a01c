#pragma once

#include "keyboard_types.h"

#include <optional>
#include <string>
#include <vector>

// Which TV key code each control of the window sends. Kept free of widgets
// so that the command-line sender lists exactly the codes the window uses.
namespace KeyCodes {

// The picture buttons above the keyboard.
inline constexpr char Red[] = "KEY_RED";
inline constexpr char Green[] = "KEY_GREEN";
inline constexpr char Yellow[] = "KEY_YELLOW";
inline constexpr char Blue[] = "KEY_CYAN"; // the TV calls its blue key cyan
inline constexpr char Hdmi[] = "KEY_HDMI";
inline constexpr char Source[] = "KEY_SOURCE";
inline constexpr char PowerOff[] = "KEY_POWEROFF";

// Sent once when the first-run settings are confirmed.
inline constexpr char Announcement[] = "KEY_VOLUP";

} // namespace KeyCodes

// The code of one of the on-screen keyboard's eighteen TV keys; nothing for
// the typing keys.
std::optional<std::string> tvKeyCode(KeyboardButton button);

// Every code the window can send: the picture buttons', then the keyboard's
// eighteen TV keys'; no code twice.
std::vector<std::string> windowKeyCodes();
