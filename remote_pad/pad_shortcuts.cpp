#include "pad_shortcuts.h"

#include "key_codes.h"
#include "tv_key_shortcuts.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace {

using enum PadKey;

// Volume keys act whatever modifiers the desktop reports with them, as on
// the on-screen keyboard; so do the other media keys. The play keys are
// not here: they alternate (padKeyFor).
constexpr std::array<std::pair<int, PadKey>, 10> MediaKeys {{
    {Qt::Key_VolumeUp, VolumeUp},
    {Qt::Key_VolumeDown, VolumeDown},
    {Qt::Key_VolumeMute, Mute},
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

// The picture buttons' shortcuts, which the pad's keys of the same code
// share, so they work from the pad whether or not the window's shortcuts
// reach it (pc_keys/tv_key_shortcuts.cpp gives the on-screen TV keys' ones).
// Where they do, the window's shortcut takes the key first and the pad never
// sees it: one packet.
const std::array<WindowKey, 7> WindowKeys {{
    {Qt::Key_F5, Qt::NoModifier, Red},
    {Qt::Key_F6, Qt::NoModifier, Green},
    {Qt::Key_F7, Qt::NoModifier, Yellow},
    {Qt::Key_F8, Qt::NoModifier, Blue},
    {Qt::Key_F9, Qt::NoModifier, Hdmi},
    {Qt::Key_F10, Qt::NoModifier, Source},
    {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, PowerOff},
}};

// As tooltips write them, in the words the window's tooltips use.
constexpr std::pair<PadKey, std::string_view> ShortcutTexts[] {
    {Digit0, "0"},
    {Digit1, "1"},
    {Digit2, "2"},
    {Digit3, "3"},
    {Digit4, "4"},
    {Digit5, "5"},
    {Digit6, "6"},
    {Digit7, "7"},
    {Digit8, "8"},
    {Digit9, "9"},
    {Up, "Up arrow"},
    {Down, "Down arrow"},
    {Left, "Left arrow"},
    {Right, "Right arrow"},
    {Enter, "Return or Enter"},
    {Return, "Escape"},
    {ChannelUp, "Page Up"},
    {ChannelDown, "Page Down"},
    {VolumeUp, "volume up key"},
    {VolumeDown, "volume down key"},
    {Mute, "mute key"},
    {Play, "play/pause key"},
    {Pause, "media pause or play/pause key"},
    {Stop, "media stop key"},
    {Rewind, "media previous or rewind key"},
    {FastForward, "media next or forward key"},
    {Record, "media record key"},
    {Red, "F5"},
    {Green, "F6"},
    {Yellow, "F7"},
    {Blue, "F8"},
    {Hdmi, "F9"},
    {Source, "F10"},
    {PowerOff, "Ctrl+Shift+P"},
};

template <std::size_t N>
std::optional<PadKey> find(const std::array<std::pair<int, PadKey>, N> &table, int qtKey)
{
    for (const auto &[tableKey, padKey] : table) {
        if (tableKey == qtKey)
            return padKey;
    }
    return std::nullopt;
}

std::optional<PadKey> padKeyWithCode(std::string_view code)
{
    for (const PadKeyInfo &info : padKeys()) {
        if (code == info.code)
            return info.key;
    }
    return std::nullopt;
}

// The window's shortcuts for the on-screen keyboard's TV keys (F1 to F4,
// F11, F12, Ctrl+M), by the code they send.
std::optional<TvKeyShortcut> tvShortcutFor(PadKey key)
{
    for (const TvKeyShortcut &shortcut : tvKeyShortcuts()) {
        const std::optional<std::string> code = tvKeyCode(shortcut.button);
        if (code && padKeyWithCode(*code) == key)
            return shortcut;
    }
    return std::nullopt;
}

std::optional<PadKey> tvShortcutKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    for (const TvKeyShortcut &shortcut : tvKeyShortcuts()) {
        if (shortcut.keys.key() != qtKey || shortcut.keys.keyboardModifiers() != modifiers)
            continue;
        if (const std::optional<std::string> code = tvKeyCode(shortcut.button))
            return padKeyWithCode(*code);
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
    // X11 and most keyboards report their one play/pause key as media play.
    if (qtKey == Qt::Key_MediaTogglePlayPause || qtKey == Qt::Key_MediaPlay)
        return playing ? Pause : Play;
    if (const auto media = find(MediaKeys, qtKey))
        return media;
    const Qt::KeyboardModifiers exact = modifiers & ~Qt::KeypadModifier;
    for (const WindowKey &windowKey : WindowKeys) {
        if (windowKey.qtKey == qtKey && windowKey.modifiers == exact)
            return windowKey.padKey;
    }
    if (const auto key = tvShortcutKey(qtKey, exact))
        return key;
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
    for (const auto &[padKey, text] : ShortcutTexts) {
        if (padKey == key)
            return text;
    }
    if (const auto shortcut = tvShortcutFor(key))
        return shortcut->text;
    return {};
}
