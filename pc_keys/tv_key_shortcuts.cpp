#include "tv_key_shortcuts.h"

#include "key_codes.h"
#include "tv_keys.h"

#include <utility>

namespace {

using enum KeyboardButton;

// Function keys, because no control of the window uses them: the text field
// takes Home, End, Insert and Delete while it has the focus, so those would
// work only from the other controls; the Menu key opens the context menu,
// the only keyboard route to the field's Copy and Paste and to Options…
// F1 to F4 sit next to the colour keys' F5 to F8, and F11, F12 next to the
// sources' F9, F10; MENU, whose initial is easy to remember, takes Ctrl+M,
// which the text field does not use either.
constexpr TvKeyShortcut Shortcuts[] = {
    {SmartHub, QKeyCombination(Qt::Key_F1), "F1"},
    {Tools, QKeyCombination(Qt::Key_F2), "F2"},
    {Info, QKeyCombination(Qt::Key_F3), "F3"},
    {Exit, QKeyCombination(Qt::Key_F4), "F4"},
    {ChannelList, QKeyCombination(Qt::Key_F11), "F11"},
    {PreCh, QKeyCombination(Qt::Key_F12), "F12"},
    {Menu, QKeyCombination(Qt::ControlModifier, Qt::Key_M), "Ctrl+M"},
};

// The keys that act only while the on-screen keyboard has the focus
// (physical_keys.cpp), as a tooltip names them.
constexpr std::pair<KeyboardButton, const char *> FocusKeys[] = {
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
};

QString pcKeyText(KeyboardButton button)
{
    if (const auto shortcut = tvKeyShortcut(button))
        return QString::fromLatin1(shortcut->text);
    for (const auto &[key, text] : FocusKeys) {
        if (key == button)
            return QString::fromLatin1(text) + QLatin1StringView(" on the focused keyboard");
    }
    return {};
}

} // namespace

std::span<const TvKeyShortcut> tvKeyShortcuts()
{
    return Shortcuts;
}

std::optional<TvKeyShortcut> tvKeyShortcut(KeyboardButton button)
{
    for (const TvKeyShortcut &shortcut : Shortcuts) {
        if (shortcut.button == button)
            return shortcut;
    }
    return std::nullopt;
}

QString tvKeyToolTip(KeyboardButton button)
{
    const auto code = tvKeyCode(button);
    if (!code)
        return {};
    QString tip = QString::fromStdString(tvKeyName(*code)) + QLatin1StringView(": sends ")
        + QString::fromStdString(*code);
    if (const QString keys = pcKeyText(button); !keys.isEmpty())
        tip += QLatin1StringView(" (") + keys + QLatin1Char(')');
    return tip;
}
