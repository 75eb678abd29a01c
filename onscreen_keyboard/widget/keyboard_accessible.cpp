/*
 * Gives screen readers a view of VirtualKeyboard: the factory installed once makes a
 * KeyboardAccessible group for each keyboard, which lists the placed buttons when built and makes
 * a KeyAccessible for a key only when child() first asks for it. Each key is registered with Qt's
 * accessibility cache, and the group's destructor deletes the ones it made. Keys hold a QPointer
 * to the keyboard, so once it is gone they report invalid, empty and invisible. Every rectangle is
 * clipped to the shown part of the keyboard and then mapped to screen coordinates. Shift toggles
 * are announced through notifyShiftToggled.
 */
#include "keyboard_accessible.h"

#include "key_codes.h"
#include "keyboard_captions.h"
#include "tv_key_shortcuts.h"
#include "tv_keys.h"
#include "virtual_keyboard.h"

#include <QWidget>
#include <QWindow>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The part of the keyboard its window shows, in its own coordinates: the
// main window's panel cuts off the empty rows at its bottom.
QRect shownPart(const VirtualKeyboard &keyboard)
{
    // A hidden keyboard shows nothing, so the group and all its keys get empty rectangles and
    // every key reads as invisible.
    return keyboard.isVisible() ? keyboard.visibleRegion().boundingRect() : QRect();
}

QRect onScreen(const VirtualKeyboard &keyboard, const QRect &rect)
{
    // An empty rectangle stays empty, rather than becoming a zero-size rectangle at some point on
    // the screen.
    return rect.isEmpty() ? QRect() : QRect(keyboard.mapToGlobal(rect.topLeft()), rect.size());
}

// One key of the keyboard; valid while the keyboard lives.
class KeyAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KeyAccessible(VirtualKeyboard *keyboard, KeyboardButton button)
        : m_keyboard(keyboard)
        , m_button(button)
    {
    }

    bool isValid() const override { return !m_keyboard.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_keyboard ? m_keyboard->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_keyboard.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_keyboard)
            return {};
        switch (kind) {
        case QAccessible::Name:
            // The name follows the current Shift state; notifyShiftToggled announces when it
            // changes.
            return accessibleKeyName(m_button, m_keyboard->isShifted());
        case QAccessible::Description:
            return tvKeyToolTip(m_button);
        case QAccessible::Accelerator:
            if (const auto shortcut = tvKeyShortcut(m_button))
                return QString::fromLatin1(shortcut->text);
            return {};
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    // As much of the key as shows.
    QRect rect() const override
    {
        return m_keyboard ? onScreen(*m_keyboard, shownRect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A key outside the shown part, such as one in the rows the panel cuts off, is marked
        // invisible.
        if (!m_keyboard || shownRect().isEmpty())
            state.invisible = true;
        if (m_button == KeyboardButton::Shift) {
            state.checkable = true;
            state.checked = m_keyboard && m_keyboard->isShifted();
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Any other action name is ignored; the press goes through clickButton, the same path a
        // pointer click takes.
        if (name == pressAction() && m_keyboard)
            m_keyboard->clickButton(m_button);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QRect shownRect() const
    {
        const KeyRect r = m_keyboard->buttonRect(m_button);
        // Right and bottom are turned into a width and a height: left 10 and right 50 give a width
        // of 40, which is then clipped to what shows.
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) & shownPart(*m_keyboard);
    }

    QPointer<VirtualKeyboard> m_keyboard;
    KeyboardButton m_button;
};

QAccessibleInterface *makeKeyboardAccessible(const QString &className, QObject *object)
{
    // For any other class the factory returns nullptr, so Qt goes on to its other factories.
    if (className == "VirtualKeyboard"_L1) {
        if (auto *keyboard = qobject_cast<VirtualKeyboard *>(object))
            return new KeyboardAccessible(keyboard);
    }
    return nullptr;
}

} // namespace

QString accessibleKeyName(KeyboardButton button, bool shifted)
{
    // A TV key is named by its code, whatever the Shift state.
    if (const auto code = tvKeyCode(button))
        return QString::fromStdString(tvKeyName(*code));
    const std::string_view caption
        = shifted ? ShiftedCaptions[indexOf(button)] : NormalCaptions[indexOf(button)];
    return QString::fromLatin1(caption.data(), qsizetype(caption.size())).trimmed();
}

KeyboardAccessible::KeyboardAccessible(VirtualKeyboard *keyboard)
    : QAccessibleWidget(keyboard, QAccessible::Grouping)
{
    // Child indices are positions in this list, in the keyboard's placing order, fixed when the
    // group is built.
    keyboard->forEachPlacedButton([this](KeyboardButton button) { m_buttons.push_back(button); });
    // Kept parallel to m_buttons; an entry stays null until child() makes that key.
    m_keys.resize(m_buttons.size(), nullptr);
}

KeyboardAccessible::~KeyboardAccessible()
{
    for (QAccessibleInterface *key : m_keys) {
        // Only keys that were made are deleted, each by its cache id.
        if (key)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(key));
    }
}

VirtualKeyboard *KeyboardAccessible::keyboard() const
{
    return static_cast<VirtualKeyboard *>(widget());
}

int KeyboardAccessible::childCount() const
{
    return int(m_buttons.size());
}

QAccessibleInterface *KeyboardAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A reference into the mutable vector, so the new key is stored from a const method.
    QAccessibleInterface *&key = m_keys[size_t(index)];
    if (!key) {
        key = new KeyAccessible(keyboard(), m_buttons[size_t(index)]);
        // Registering gives the key the unique id that the destructor later deletes it by.
        QAccessible::registerAccessibleInterface(key);
    }
    return key;
}

int KeyboardAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] && m_keys[i] == child)
            return int(i);
    }
    return -1;
}

QRect KeyboardAccessible::rect() const
{
    return onScreen(*keyboard(), shownPart(*keyboard()));
}

QAccessibleInterface *KeyboardAccessible::childAt(int x, int y) const
{
    const QPoint point = keyboard()->mapFromGlobal(QPoint(x, y));
    // A point in the cut-off rows finds no child, even when a button lies there.
    if (!shownPart(*keyboard()).contains(point))
        return nullptr;
    const KeyboardButton button = keyboard()->buttonAt(point);
    // A point between keys gives Reserved; if that button is not in m_buttons, no child is
    // returned.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == button)
            return child(int(i));
    }
    return nullptr;
}

void KeyboardAccessible::installFactory()
{
    static std::once_flag installed;
    // call_once installs only one factory, however many keyboards are built.
    std::call_once(installed, [] { QAccessible::installFactory(makeKeyboardAccessible); });
}

void KeyboardAccessible::notifyShiftToggled(VirtualKeyboard *keyboard)
{
    // Does nothing when no assistive tool is listening, so no key interfaces are made just to send
    // events.
    if (!QAccessible::isActive())
        return;
    auto *group
        = static_cast<KeyboardAccessible *>(QAccessible::queryAccessibleInterface(keyboard));
    if (!group)
        return;
    for (size_t i = 0; i < group->m_buttons.size(); ++i) {
        const KeyboardButton button = group->m_buttons[i];
        // child() makes each key's interface here if it does not exist yet, so every event has a
        // target.
        QAccessibleInterface *key = group->child(int(i));
        if (button == KeyboardButton::Shift) {
            QAccessible::State changed;
            // Only the checked flag is reported as changed.
            changed.checked = true;
            QAccessibleStateChangeEvent event(key, changed);
            QAccessible::updateAccessibility(&event);
        } else if (accessibleKeyName(button, true) != accessibleKeyName(button, false)) {
            QAccessibleEvent event(key, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}
