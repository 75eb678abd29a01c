#pragma once

#include "keyboard_types.h"

#include <QKeyCombination>
#include <QString>

#include <optional>
#include <span>

// Window-wide shortcuts for the on-screen keyboard's TV keys that no key of
// the PC reaches otherwise: the arrows, Return, Escape, Page Up/Down and the
// volume keys already act while the keyboard has the focus, these act from
// anywhere in the window. Widget-free, so tooltips and tests share them.
struct TvKeyShortcut {
    KeyboardButton button; // the on-screen key it presses
    QKeyCombination keys;
    const char *text; // as tooltips and the README write it
};

std::span<const TvKeyShortcut> tvKeyShortcuts();

// The shortcut of button; nothing for a key without one.
std::optional<TvKeyShortcut> tvKeyShortcut(KeyboardButton button);

// What a pointer resting on an on-screen TV key is told: its name, its code
// and the PC's key that sends it ("Menu: sends KEY_MENU (Ctrl+M)"); empty
// for the typing keys.
QString tvKeyToolTip(KeyboardButton button);
