#include "pad_shortcuts.h"

#include <array>
#include <utility>

namespace {

using enum PadKey;

// Volume keys act whatever modifiers the desktop reports with them, as on
// the on-screen keyboard; so do the other media keys.
constexpr std::array<std::pair<int, PadKey>, 11> MediaKeys {{
    {Qt::Key_VolumeUp, VolumeUp},
    {Qt::Key_VolumeDown, VolumeDown},
    {Qt::Key_VolumeMute, Mute},
    {Qt::Key_MediaPlay, Play},
    {Qt::Key_MediaPause, Pause},
    {Qt::Key_MediaStop, Stop},
    {Qt::Key_MediaPrevious, Rewind},
    {Qt::Key_AudioRewind, Rewind},
    {Qt::Key_MediaNext, FastForward},
    {Qt::Key_AudioForward, FastForward},
    {Qt::Key_MediaRecord, Record},
}};

constexpr std::array<std::pair<int, PadKey>, 19> PlainKeys {{
    {Qt::Key_0, Digit0},
    {Qt::Key_1, Digit1},
    {Qt::Key_2, Digit2},
    {Qt::Key_3, Digit3},
    {Qt::Key_4, Digit4},
    {Qt::Key_5, Digit5},
    {Qt::Key_6, Digit6},
    {Qt::Key_7, Digit7},
    {Qt::Key_8, Digit8},
    {Qt::Key_9, Digit9},
    {Qt::Key_Up, Up},
    {Qt::Key_Down, Down},
    {Qt::Key_Left, Left},
    {Qt::Key_Right, Right},
    {Qt::Key_Return, Enter},
    {Qt::Key_Enter, Enter}, // on the keypad
    {Qt::Key_Escape, Return},
    {Qt::Key_PageUp, ChannelUp},
    {Qt::Key_PageDown, ChannelDown},
}};

struct WindowKey {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    PadKey padKey;
};

// The window's own shortcuts for keys the pad also has, so they work from the
// pad whether or not the window's shortcuts reach it. Where they do, the
// window's shortcut takes the key first and the pad never sees it: one packet.
const std::array<WindowKey, 7> WindowKeys {{
    {Qt::Key_F5, Qt::NoModifier, Red},
    {Qt::Key_F6, Qt::NoModifier, Green},
    {Qt::Key_F7, Qt::NoModifier, Yellow},
    {Qt::Key_F8, Qt::NoModifier, Blue},
    {Qt::Key_F9, Qt::NoModifier, Hdmi},
    {Qt::Key_F10, Qt::NoModifier, Source},
    {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, PowerOff},
}};

template <std::size_t N>
std::optional<PadKey> find(const std::array<std::pair<int, PadKey>, N> &table, int qtKey)
{
    for (const auto &[tableKey, padKey] : table) {
        if (tableKey == qtKey)
            return padKey;
    }
    return std::nullopt;
}

// Ctrl, Alt and Meta make a key a command for the window, never a pad key.
bool isCommand(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

} // namespace

std::optional<PadKey> padKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, bool playing)
{
    if (qtKey == Qt::Key_MediaTogglePlayPause)
        return playing ? Pause : Play;
    if (const auto media = find(MediaKeys, qtKey))
        return media;
    for (const WindowKey &windowKey : WindowKeys) {
        if (windowKey.qtKey == qtKey && windowKey.modifiers == (modifiers & ~Qt::KeypadModifier))
            return windowKey.padKey;
    }
    if (isCommand(modifiers))
        return std::nullopt;
    return find(PlainKeys, qtKey);
}

bool playingAfter(PadKey sent, bool playing)
{
    switch (sent) {
    case Play:
    case Rewind: // the TV winds while it plays, and plays on afterwards
    case FastForward:
        return true;
    case Pause:
    case Stop:
        return false;
    default:
        return playing;
    }
}

std::string_view padShortcutText(PadKey key)
{
    switch (key) {
    case Digit0:
        return "0";
    case Digit1:
        return "1";
    case Digit2:
        return "2";
    case Digit3:
        return "3";
    case Digit4:
        return "4";
    case Digit5:
        return "5";
    case Digit6:
        return "6";
    case Digit7:
        return "7";
    case Digit8:
        return "8";
    case Digit9:
        return "9";
    case Up:
        return "Up arrow";
    case Down:
        return "Down arrow";
    case Left:
        return "Left arrow";
    case Right:
        return "Right arrow";
    case Enter:
        return "Return or Enter";
    case Return:
        return "Escape";
    case ChannelUp:
        return "Page Up";
    case ChannelDown:
        return "Page Down";
    case VolumeUp:
        return "volume up key";
    case VolumeDown:
        return "volume down key";
    case Mute:
        return "mute key";
    case Play:
        return "media play or play/pause key";
    case Pause:
        return "media pause or play/pause key";
    case Stop:
        return "media stop key";
    case Rewind:
        return "media previous or rewind key";
    case FastForward:
        return "media next or forward key";
    case Record:
        return "media record key";
    // The window's own shortcuts.
    case Red:
        return "F5";
    case Green:
        return "F6";
    case Yellow:
        return "F7";
    case Blue:
        return "F8";
    case Hdmi:
        return "F9";
    case Source:
        return "F10";
    case PowerOff:
        return "Ctrl+Shift+P";
    default:
        return {};
    }
}
