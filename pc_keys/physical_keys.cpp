#include "physical_keys.h"

#include "keyboard_captions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using enum KeyboardButton;

// Volume keys act whatever modifiers the desktop reports with them.
constexpr std::array<std::pair<int, KeyboardButton>, 3> MediaKeys {{
    {Qt::Key_VolumeUp, VolumeUp},
    {Qt::Key_VolumeDown, VolumeDown},
    {Qt::Key_VolumeMute, Mute},
}};

// Keys of the PC's keyboard that stand for a remote's key, each acting as the
// on-screen TV key that sends the same code.
constexpr std::array<std::pair<int, KeyboardButton>, 9> RemoteKeys {{
    {Qt::Key_Up, Up},
    {Qt::Key_Down, Down},
    {Qt::Key_Left, Left},
    {Qt::Key_Right, Right},
    {Qt::Key_Return, Enter},
    {Qt::Key_Enter, Enter}, // on the keypad
    {Qt::Key_PageUp, ChannelUp},
    {Qt::Key_PageDown, ChannelDown},
    {Qt::Key_Escape, Return},
}};

template <std::size_t N>
KeyboardButton find(const std::array<std::pair<int, KeyboardButton>, N> &table, int key)
{
    for (const auto &[tableKey, button] : table) {
        if (tableKey == key)
            return button;
    }
    return Reserved;
}

// Ctrl, Alt and Meta make a key a command, never text.
bool isCommand(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

bool isPrintable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isPrint() || c.isSurrogate();
    });
}

} // namespace

PhysicalKeyAction physicalKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    using Kind = PhysicalKeyAction::Kind;
    if (const KeyboardButton button = find(MediaKeys, key); button != Reserved)
        return {Kind::PressKey, button, {}};
    if (isCommand(modifiers))
        return {};
    if (const KeyboardButton button = find(RemoteKeys, key); button != Reserved)
        return {Kind::PressKey, button, {}};
    if (key == Qt::Key_Backspace)
        return {Kind::DeleteLast, Reserved, {}};
    if (isPrintable(text))
        return {Kind::Type, text.size() == 1 ? onScreenKeyFor(text.front()) : Reserved, text};
    return {};
}

KeyboardButton onScreenKeyFor(QChar character)
{
    if (character == u' ')
        return Space;
    // Digits and letters are the placed one-character keys.
    for (std::size_t i = indexOf(Digit0); i <= indexOf(Z); ++i) {
        for (const CaptionTable *captions : {&NormalCaptions, &ShiftedCaptions}) {
            const std::string_view caption = (*captions)[i];
            if (caption.size() == 1 && QChar::fromLatin1(caption.front()) == character)
                return static_cast<KeyboardButton>(i);
        }
    }
    return Reserved;
}
