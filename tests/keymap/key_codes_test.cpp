#include "key_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TvKeyCodes, EighteenTvKeysAndNothingElse)
{
    const struct {
        KeyboardButton button;
        std::optional<QByteArray> code;
    } cases[] = {
        {KeyboardButton::SmartHub, "KEY_RSS"},
        {KeyboardButton::Menu, "KEY_MENU"},
        {KeyboardButton::PreCh, "KEY_PRECH"},
        {KeyboardButton::Enter, "KEY_ENTER"},
        {KeyboardButton::VolumeDown, "KEY_VOLDOWN"},
        {KeyboardButton::VolumeUp, "KEY_VOLUP"},
        {KeyboardButton::ChannelUp, "KEY_CHUP"},
        {KeyboardButton::ChannelDown, "KEY_CHDOWN"},
        {KeyboardButton::Tools, "KEY_TOOLS"},
        {KeyboardButton::Up, "KEY_UP"},
        {KeyboardButton::Info, "KEY_INFO"},
        {KeyboardButton::Left, "KEY_LEFT"},
        {KeyboardButton::Right, "KEY_RIGHT"},
        {KeyboardButton::Return, "KEY_RETURN"},
        {KeyboardButton::Down, "KEY_DOWN"},
        {KeyboardButton::Exit, "KEY_EXIT"},
        {KeyboardButton::Mute, "KEY_MUTE"},
        {KeyboardButton::ChannelList, "KEY_CH_LIST"},
        {KeyboardButton::Reserved, {}},
        {KeyboardButton::Digit0, {}},
        {KeyboardButton::A, {}},
        {KeyboardButton::Clear, {}},
        {KeyboardButton::Shift, {}},
        {KeyboardButton::DotCom, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvKeyCode(c.button), c.code) << indexOf(c.button);
}

TEST(WindowKeyCodes, PictureButtonsThenTvKeysEachOnce)
{
    const QList<QByteArray> codes = windowKeyCodes();
    const QList<QByteArray> pictureButtons {
        "KEY_RED", "KEY_GREEN", "KEY_YELLOW", "KEY_CYAN", "KEY_HDMI", "KEY_SOURCE", "KEY_POWEROFF"};
    ASSERT_EQ(codes.size(), pictureButtons.size() + 18);
    EXPECT_EQ(codes.first(pictureButtons.size()), pictureButtons);
    EXPECT_EQ(std::set<QByteArray>(codes.begin(), codes.end()).size(), std::size_t(codes.size()));
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        if (const auto code = tvKeyCode(KeyboardButton(i))) {
            EXPECT_TRUE(codes.contains(*code)) << code->constData();
        }
    }
}

} // namespace
