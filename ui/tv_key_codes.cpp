/*
 * Maps an on-screen keyboard button to the key code the TV expects, by a linear search through a
 * static constant table of button and code pairs, returning nothing for any button not listed.
 */
#include "tv_key_codes.h"

#include <array>
#include <utility>

std::optional<QByteArray> tvKeyCode(KeyboardButton button)
{
    using enum KeyboardButton;
    static constexpr std::array<std::pair<KeyboardButton, const char *>, 18> codes {{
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
    for (const auto &[key, code] : codes) {
        // The first matching entry wins; a fresh QByteArray is built from the table's text on each
        // call.
        if (key == button)
            return QByteArray(code);
    }
    return std::nullopt;
}
