/*
 * Maps the on-screen keyboard's TV keys to the codes they send, and lists every code the window
 * can send. tvKeyCode scans the table for the button. windowKeyCodes starts with the seven
 * picture-button codes and appends the table's codes in table order, skipping any already present.
 */
#include "key_codes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

using enum KeyboardButton;

// The order of this table fixes the order of the codes after the picture buttons'.
constexpr std::array<std::pair<KeyboardButton, std::string_view>, 18> TvKeys {{
    {SmartHub, "KEY_RSS"},
    {Menu, "KEY_MENU"},
    {PreCh, "KEY_PRECH"},
    {Enter, "KEY_ENTER"},
    {VolumeDown, "KEY_VOLDOWN"},
    {VolumeUp, "KEY_VOLUP"},
    {ChannelUp, "KEY_CHUP"},
    {ChannelDown, "KEY_CHDOWN"},
    {Tools, "KEY_TOOLS"},
    {Up, "KEY_UP"},
    {Info, "KEY_INFO"},
    {Left, "KEY_LEFT"},
    {Right, "KEY_RIGHT"},
    {Return, "KEY_RETURN"},
    {Down, "KEY_DOWN"},
    {Exit, "KEY_EXIT"},
    {Mute, "KEY_MUTE"},
    {ChannelList, "KEY_CH_LIST"},
}};

} // namespace

std::optional<std::string> tvKeyCode(KeyboardButton button)
{
    for (const auto &[key, code] : TvKeys) {
        // The first match wins; a button not in the table gives nullopt.
        if (key == button)
            return std::string(code);
    }
    return std::nullopt;
}

std::vector<std::string> windowKeyCodes()
{
    std::vector<std::string> codes {KeyCodes::Red, KeyCodes::Green, KeyCodes::Yellow,
        KeyCodes::Blue, KeyCodes::Hdmi, KeyCodes::Source, KeyCodes::PowerOff};
    for (const auto &[key, code] : TvKeys) {
        // None of the table's codes matches a picture-button code, so all 25 codes appear.
        if (std::ranges::find(codes, code) == codes.end())
            codes.emplace_back(code);
    }
    return codes;
}
