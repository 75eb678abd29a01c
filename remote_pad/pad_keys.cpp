#include "pad_keys.h"

#include <array>

namespace {

using enum PadKey;
using S = PadSymbol;

constexpr std::array<PadKeyInfo, PadKeyCount> Keys {{
    // Power and the inputs at the top.
    {PowerOff, "Power off", "KEY_POWEROFF", S::Power, "", 0, 0, 4},
    {Hdmi, "HDMI", "KEY_HDMI", S::Caption, "HDMI", 0, 4, 4},
    {Source, "Source", "KEY_SOURCE", S::Source, "", 0, 8, 4},
    // The digit block.
    {Digit1, "1", "KEY_1", S::Caption, "1", 1, 0, 4},
    {Digit2, "2", "KEY_2", S::Caption, "2", 1, 4, 4},
    {Digit3, "3", "KEY_3", S::Caption, "3", 1, 8, 4},
    {Digit4, "4", "KEY_4", S::Caption, "4", 2, 0, 4},
    {Digit5, "5", "KEY_5", S::Caption, "5", 2, 4, 4},
    {Digit6, "6", "KEY_6", S::Caption, "6", 2, 8, 4},
    {Digit7, "7", "KEY_7", S::Caption, "7", 3, 0, 4},
    {Digit8, "8", "KEY_8", S::Caption, "8", 3, 4, 4},
    {Digit9, "9", "KEY_9", S::Caption, "9", 3, 8, 4},
    {ChannelList, "Channel list", "KEY_CH_LIST", S::Caption, "CH LIST", 4, 0, 4},
    {Digit0, "0", "KEY_0", S::Caption, "0", 4, 4, 4},
    {PreviousChannel, "Previous channel", "KEY_PRECH", S::Caption, "PRE-CH", 4, 8, 4},
    // The rockers: volume left, channel right, as on the TV's remote.
    {VolumeUp, "Volume up", "KEY_VOLUP", S::VolumeUp, "", 5, 0, 4},
    {Mute, "Mute", "KEY_MUTE", S::Mute, "", 5, 4, 4},
    {ChannelUp, "Channel up", "KEY_CHUP", S::ChannelUp, "CH", 5, 8, 4},
    {VolumeDown, "Volume down", "KEY_VOLDOWN", S::VolumeDown, "", 6, 0, 4},
    {SmartHub, "Smart Hub", "KEY_RSS", S::SmartHub, "", 6, 4, 4},
    {ChannelDown, "Channel down", "KEY_CHDOWN", S::ChannelDown, "CH", 6, 8, 4},
    // Menu keys, then the arrow ring with Tools, Info, Return and Exit at its corners.
    {Menu, "Menu", "KEY_MENU", S::Caption, "MENU", 7, 0, 4},
    {Guide, "Guide", "KEY_GUIDE", S::Caption, "GUIDE", 7, 8, 4},
    {Tools, "Tools", "KEY_TOOLS", S::Caption, "TOOLS", 8, 0, 4},
    {Up, "Up", "KEY_UP", S::ArrowUp, "", 8, 4, 4},
    {Info, "Info", "KEY_INFO", S::Caption, "INFO", 8, 8, 4},
    {Left, "Left", "KEY_LEFT", S::ArrowLeft, "", 9, 0, 4},
    {Enter, "Enter", "KEY_ENTER", S::Caption, "ENTER", 9, 4, 4},
    {Right, "Right", "KEY_RIGHT", S::ArrowRight, "", 9, 8, 4},
    {Return, "Return", "KEY_RETURN", S::Return, "", 10, 0, 4},
    {Down, "Down", "KEY_DOWN", S::ArrowDown, "", 10, 4, 4},
    {Exit, "Exit", "KEY_EXIT", S::Caption, "EXIT", 10, 8, 4},
    // The colour row, lettered as the window's colour buttons are.
    {Red, "Red", "KEY_RED", S::ColourKey, "A", 11, 0, 3},
    {Green, "Green", "KEY_GREEN", S::ColourKey, "B", 11, 3, 3},
    {Yellow, "Yellow", "KEY_YELLOW", S::ColourKey, "C", 11, 6, 3},
    {Blue, "Blue", "KEY_CYAN", S::ColourKey, "D", 11, 9, 3}, // the TV's blue is cyan
    // Playback.
    {Rewind, "Rewind", "KEY_REWIND", S::Rewind, "", 12, 0, 2},
    {Play, "Play", "KEY_PLAY", S::Play, "", 12, 2, 2},
    {Pause, "Pause", "KEY_PAUSE", S::Pause, "", 12, 4, 2},
    {FastForward, "Fast forward", "KEY_FF", S::FastForward, "", 12, 6, 2},
    {Stop, "Stop", "KEY_STOP", S::Stop, "", 12, 8, 2},
    {Record, "Record", "KEY_REC", S::Record, "", 12, 10, 2},
    {Teletext, "Teletext", "KEY_TTX_MIX", S::Caption, "TTX/MIX", 13, 0, 4},
    {Subtitles, "Subtitles", "KEY_SUBTITLE", S::Caption, "SUBT.", 13, 4, 4},
    {PictureSize, "Picture size", "KEY_PICTURE_SIZE", S::Caption, "P.SIZE", 13, 8, 4},
}};

// Each key sits at its own index, so a key finds its row without a search.
constexpr bool keysInEnumOrder()
{
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        if (indexOf(Keys[i].key) != i)
            return false;
    }
    return true;
}
static_assert(keysInEnumOrder());

} // namespace

std::span<const PadKeyInfo, PadKeyCount> padKeys()
{
    return Keys;
}

const PadKeyInfo &padKeyInfo(PadKey key)
{
    return Keys[indexOf(key)];
}
