#pragma once

#include "keyboard_types.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

class VirtualKeyboard;

// What a screen reader sees of the on-screen keyboard: a group named
// "On-screen keyboard" whose children are its placed keys, each a push
// button with a press action that clicks it. The keys are no widgets, so
// each has an interface of its own, made with the group and registered with
// Qt's accessibility cache.
class KeyboardAccessible : public QAccessibleWidget {
public:
    explicit KeyboardAccessible(VirtualKeyboard *keyboard);
    ~KeyboardAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // What shows of the keyboard, not the rows its window cuts off.
    QRect rect() const override;

    // Makes Qt build this interface for every VirtualKeyboard; once per process.
    static void installFactory();
    // Tells assistive tools that Shift changed the captions and its own state.
    static void notifyShiftToggled(VirtualKeyboard *keyboard);

private:
    VirtualKeyboard *keyboard() const;

    std::vector<KeyboardButton> m_buttons; // placed, in layout order
    mutable std::vector<QAccessibleInterface *> m_keys; // made when first asked for
};

// The accessible name of a key: its caption as shown, blanks trimmed; a TV
// key's name as the remote pad gives it ("Smart Hub" for SMARTHUP).
QString accessibleKeyName(KeyboardButton button, bool shifted);
