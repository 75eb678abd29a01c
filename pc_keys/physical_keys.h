#pragma once

#include "keyboard_types.h"

#include <QString>
#include <Qt>

// What a key of the PC's own keyboard does while the on-screen keyboard has
// the focus. Widget-free: the control passes the key event's parts.
struct PhysicalKeyAction {
    enum class Kind {
        None, // not ours: the key goes on to the window (Tab, shortcuts, ...)
        PressKey, // acts as a click on `button`, one of the TV keys
        Type, // appends `text`; `button` is the on-screen key that shows it, or Reserved
        DeleteLast, // removes the last character of the typed text
    };

    Kind kind = Kind::None;
    KeyboardButton button = KeyboardButton::Reserved;
    QString text;

    friend bool operator==(const PhysicalKeyAction &, const PhysicalKeyAction &) = default;
};

// key is a Qt::Key, text the character(s) the key event carries.
PhysicalKeyAction physicalKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// The on-screen key whose caption, in either shift mode, is character; Space
// for a blank; Reserved when no placed key shows it.
KeyboardButton onScreenKeyFor(QChar character);
