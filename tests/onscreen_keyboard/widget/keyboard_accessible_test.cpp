// The on-screen keyboard as a screen reader sees it, through Qt's
// accessibility interfaces.

#include "keyboard_captions.h"
#include "test_faces.h"
#include "virtual_keyboard.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class KeyboardAccessibleTest : public ::testing::Test {
protected:
    KeyboardAccessibleTest()
        : m_keyboard(KeyFaces {
            makeFace(qRgb(0, 85, 135)), makeFace(qRgb(84, 169, 214)), makeFace(qRgb(0, 85, 135))})
    {
        m_keyboard.show();
        m_keyboard.grab(); // composed: the keys have their places
    }

    QAccessibleInterface *group() const
    {
        return QAccessible::queryAccessibleInterface(const_cast<VirtualKeyboard *>(&m_keyboard));
    }

    // The key named name; fails the test when there is none or more than one.
    QAccessibleInterface *key(const QString &name) const
    {
        QAccessibleInterface *found = nullptr;
        for (int i = 0; i < group()->childCount(); ++i) {
            QAccessibleInterface *child = group()->child(i);
            if (child->text(QAccessible::Name) == name) {
                EXPECT_EQ(found, nullptr) << "two keys named " << name.toStdString();
                found = child;
            }
        }
        EXPECT_NE(found, nullptr) << "no key named " << name.toStdString();
        return found;
    }

    void press(const QString &name) const
    {
        QAccessibleInterface *k = key(name);
        ASSERT_NE(k, nullptr);
        ASSERT_NE(k->actionInterface(), nullptr);
        EXPECT_EQ(k->actionInterface()->actionNames(),
            QStringList {QAccessibleActionInterface::pressAction()});
        k->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < group()->childCount(); ++i)
            list << group()->child(i)->text(QAccessible::Name);
        return list;
    }

    VirtualKeyboard m_keyboard;
};

TEST_F(KeyboardAccessibleTest, IsANamedGroupOf59PushButtons)
{
    ASSERT_NE(group(), nullptr);
    EXPECT_EQ(group()->text(QAccessible::Name), u"On-screen keyboard"_s);
    EXPECT_EQ(group()->role(), QAccessible::Grouping);
    ASSERT_EQ(group()->childCount(), 59);
    for (int i = 0; i < 59; ++i) {
        QAccessibleInterface *child = group()->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), QAccessible::PushButton) << i;
        EXPECT_EQ(child->parent(), group());
        EXPECT_EQ(group()->indexOfChild(child), i);
        EXPECT_EQ(group()->child(i), child); // the same interface each time
    }
}

// Captions as shown, blanks trimmed; TV keys by the names the remote pad
// gives them. Every key once.
TEST_F(KeyboardAccessibleTest, KeysAreNamedAsShown)
{
    const QStringList all = names();
    EXPECT_EQ(std::set<QString>(all.begin(), all.end()).size(), std::size_t(59));
    for (const QString &name : {u"q"_s, u"a"_s, u"z"_s, u"1"_s, u"0"_s, u"Clear"_s, u"Space"_s,
             u"Shift"_s, u"www."_s, u".com"_s, u"Smart Hub"_s, u"Menu"_s, u"Previous channel"_s,
             u"Enter"_s, u"Volume down"_s, u"Volume up"_s, u"Channel up"_s, u"Channel down"_s,
             u"Tools"_s, u"Up"_s, u"Info"_s, u"Left"_s, u"Right"_s, u"Return"_s, u"Down"_s,
             u"Exit"_s, u"Mute"_s, u"Channel list"_s})
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    for (const QString &name : all)
        EXPECT_EQ(name, name.trimmed());
    EXPECT_EQ(key(u"Menu"_s)->text(QAccessible::Description), u"Menu: sends KEY_MENU (Ctrl+M)"_s);
}

// Shift is checked while latched, and the letters and digits read as they
// are then shown.
TEST_F(KeyboardAccessibleTest, ShiftIsCheckedWhileLatchedAndNamesFollowIt)
{
    QAccessibleInterface *shift = key(u"Shift"_s);
    ASSERT_NE(shift, nullptr);
    EXPECT_TRUE(shift->state().checkable);
    EXPECT_FALSE(shift->state().checked);
    EXPECT_FALSE(key(u"a"_s)->state().checkable);

    press(u"Shift"_s);
    EXPECT_TRUE(shift->state().checked);
    const QStringList shifted = names();
    for (const QString &name : {u"Q"_s, u"A"_s, u"!"_s, u")"_s, u"Volume up"_s, u"www."_s})
        EXPECT_TRUE(shifted.contains(name)) << name.toStdString();
    EXPECT_FALSE(shifted.contains(u"a"_s));

    press(u"Shift"_s);
    EXPECT_FALSE(shift->state().checked);
    EXPECT_TRUE(names().contains(u"a"_s));
}

// The press action does what a click does: the same buffer change, the same
// signal, once.
TEST_F(KeyboardAccessibleTest, PressActionDoesWhatAClickDoes)
{
    std::vector<KeyboardButton> pressed;
    QObject::connect(&m_keyboard, &VirtualKeyboard::buttonPressed, &m_keyboard,
        [&](KeyboardButton button) { pressed.push_back(button); });
    press(u"h"_s);
    press(u"Shift"_s);
    press(u"I"_s); // named as shown, with Shift latched
    press(u"!"_s);
    press(u"Volume up"_s);
    press(u"Space"_s);
    EXPECT_EQ(m_keyboard.buffer(), "hI! "); // a TV key sends, and types nothing
    const std::vector<KeyboardButton> expected {KeyboardButton::H, KeyboardButton::Shift,
        KeyboardButton::I, KeyboardButton::Digit1, KeyboardButton::VolumeUp, KeyboardButton::Space};
    EXPECT_EQ(pressed, expected);
}

TEST_F(KeyboardAccessibleTest, KeysLieWhereTheyAreDrawn)
{
    QAccessibleInterface *menu = key(u"Menu"_s);
    const KeyRect r = m_keyboard.buttonRect(KeyboardButton::Menu);
    const QRect onScreen(
        m_keyboard.mapToGlobal(QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top));
    EXPECT_EQ(menu->rect(), onScreen);
    EXPECT_EQ(group()->childAt(onScreen.center().x(), onScreen.center().y()), menu);
    const QPoint margin = m_keyboard.mapToGlobal(QPoint(1, 1));
    EXPECT_EQ(group()->childAt(margin.x(), margin.y()), nullptr);
}

// In a panel smaller than itself, as in the main window, the keyboard and
// its keys reach as far as the panel shows them and no further.
TEST(KeyboardAccessibleInAPanel, ExtentsEndWhereThePanelCutsItOff)
{
    QWidget panel;
    VirtualKeyboard keyboard(KeyFaces {makeFace(qRgb(0, 85, 135)), makeFace(qRgb(84, 169, 214)),
                                 makeFace(qRgb(0, 85, 135))},
        &panel);
    keyboard.grab(); // composed: the keys have their places, the control its size
    const auto inPanel = [&](KeyboardButton button) {
        const KeyRect r = keyboard.buttonRect(button);
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    // Cut through "s", below the third row: the fourth and the empty ones go.
    const QRect s = inPanel(KeyboardButton::S);
    const QSize shown(s.left() + 10, s.bottom() + 4);
    ASSERT_LT(shown.width(), keyboard.width());
    ASSERT_LT(shown.height(), keyboard.height());
    panel.resize(shown);
    panel.show();
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(&keyboard);
    ASSERT_NE(group, nullptr);
    const QPoint origin = panel.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(group->rect(), QRect(origin, shown));

    std::vector<KeyboardButton> order; // the group's children are in this order
    keyboard.forEachPlacedButton([&](KeyboardButton button) { order.push_back(button); });
    const struct {
        KeyboardButton button;
        QRect expected; // in the panel; empty where it does not show
    } cases[] = {
        {KeyboardButton::Digit1, inPanel(KeyboardButton::Digit1)},
        {KeyboardButton::A, inPanel(KeyboardButton::A)},
        {KeyboardButton::S, QRect(s.topLeft(), QSize(10, s.height()))},
        {KeyboardButton::D, {}},
        {KeyboardButton::Z, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(indexOf(c.button));
        const auto index = std::find(order.begin(), order.end(), c.button) - order.begin();
        QAccessibleInterface *key = group->child(int(index));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->rect(), c.expected.isEmpty() ? QRect() : c.expected.translated(origin));
        EXPECT_EQ(key->state().invisible, c.expected.isEmpty());
        if (!c.expected.isEmpty()) {
            const QPoint inside = c.expected.translated(origin).bottomRight();
            EXPECT_EQ(group->childAt(inside.x(), inside.y()), key);
        }
    }
    // The cut-off part holds no key for a screen reader's pointer either.
    const QPoint below = keyboard.mapToGlobal(inPanel(KeyboardButton::Z).center());
    EXPECT_EQ(group->childAt(below.x(), below.y()), nullptr);
}

} // namespace
