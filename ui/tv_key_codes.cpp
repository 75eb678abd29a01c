#include "tv_key_codes.h"

#include <array>
#include <utility>

std::optional<QByteArray> TvKeyCode(TVKButton button)
{
    static constexpr std::array<std::pair<TVKButton, const char *>, 18> codes{{
        {vkbSmartHub, "KEY_RSS"},
        {vkbMenu, "KEY_MENU"},
        {vkbprech, "KEY_PRECH"},
        {vkbEnter, "KEY_ENTER"},
        {vkbVOLDOWN, "KEY_VOLDOWN"},
        {vkbVOLUP, "KEY_VOLUP"},
        {vkbCHUP, "KEY_CHUP"},
        {vkbCHDOWN, "KEY_CHDOWN"},
        {vkbTools, "KEY_TOOLS"},
        {vkbup, "KEY_UP"},
        {vkbInfo, "KEY_INFO"},
        {vkbleft, "KEY_LEFT"},
        {vkbright, "KEY_RIGHT"},
        {vkbreturn, "KEY_RETURN"},
        {vkbdown, "KEY_DOWN"},
        {vkbexit, "KEY_EXIT"},
        {vkbMute, "KEY_MUTE"},
        {vkbchlist, "KEY_CH_LIST"},
    }};
    for (const auto &[key, code] : codes) {
        if (key == button)
            return QByteArray(code);
    }
    return std::nullopt;
}
