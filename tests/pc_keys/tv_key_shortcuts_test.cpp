#include "tv_key_shortcuts.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

using enum KeyboardButton;

// The seven TV keys that no PC key reached, each on a key of its own that
// nothing else in the window takes.
TEST(TvKeyShortcuts, EachKeyWithoutARouteGetsAFreeKeyOfItsOwn)
{
    const std::set<KeyboardButton> needing {Menu, Info, Tools, Exit, PreCh, SmartHub, ChannelList};
    std::set<KeyboardButton> given;
    std::set<int> keys;
    // The window's own shortcuts, and what the text field and the context menu use.
    const std::set<int> taken {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9,
        Qt::Key_F10, (Qt::CTRL | Qt::SHIFT | Qt::Key_P).toCombined(),
        (Qt::CTRL | Qt::Key_Return).toCombined(), (Qt::CTRL | Qt::Key_Comma).toCombined(),
        Qt::Key_Home, Qt::Key_End, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Menu};
    for (const TvKeyShortcut &shortcut : tvKeyShortcuts()) {
        EXPECT_TRUE(given.insert(shortcut.button).second) << indexOf(shortcut.button);
        EXPECT_TRUE(keys.insert(shortcut.keys.toCombined()).second) << shortcut.text;
        EXPECT_FALSE(taken.contains(shortcut.keys.toCombined())) << shortcut.text;
        EXPECT_EQ(tvKeyShortcut(shortcut.button)->text, shortcut.text);
    }
    EXPECT_EQ(given, needing);
    EXPECT_FALSE(tvKeyShortcut(VolumeUp).has_value());
}

TEST(TvKeyToolTips, NameTheKeyItsCodeAndThePcKeyThatSendsIt)
{
    const struct {
        KeyboardButton button;
        QString tip;
    } cases[] = {
        {Menu, u"Menu: sends KEY_MENU (Ctrl+M)"_s},
        {SmartHub, u"Smart Hub: sends KEY_RSS (F1)"_s},
        {ChannelList, u"Channel list: sends KEY_CH_LIST (F11)"_s},
        {PreCh, u"Previous channel: sends KEY_PRECH (F12)"_s},
        {Up, u"Up: sends KEY_UP (Up arrow on the focused keyboard)"_s},
        {Return, u"Return: sends KEY_RETURN (Escape on the focused keyboard)"_s},
        {VolumeUp, u"Volume up: sends KEY_VOLUP (volume up key on the focused keyboard)"_s},
        {A, QString()},
        {Shift, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvKeyToolTip(c.button), c.tip) << indexOf(c.button);
    // Every TV key can be sent from the PC's keyboard, and its tooltip says how.
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        const QString tip = tvKeyToolTip(KeyboardButton(i));
        if (!tip.isEmpty()) {
            EXPECT_TRUE(tip.endsWith(u')')) << tip.toStdString();
        }
    }
}

} // namespace
