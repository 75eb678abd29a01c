#include "key_codes.h"
#include "keyboard_captions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string_view>

namespace {

// The code a caption names: upper case, blanks inside as underscores,
// dashes dropped ("PRE-CH" KEY_PRECH, "  Ch List   " KEY_CH_LIST).
QByteArray codeNamedBy(std::string_view caption)
{
    QByteArray code = "KEY_";
    for (const char c : QByteArray(caption.data(), qsizetype(caption.size())).trimmed()) {
        if (c == ' ')
            code += '_';
        else if (c != '-')
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

// The eighteen TV keys send what their captions say; the Smart Hub key's
// code is the TV's own name for it. No other key sends anything.
TEST(TvKeyCodes, EachTvKeySendsTheCodeItsCaptionNames)
{
    int tvKeys = 0;
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        const auto button = static_cast<KeyboardButton>(i);
        const std::optional<QByteArray> code = tvKeyCode(button);
        if (!isTvKey(button)) {
            EXPECT_FALSE(code.has_value()) << i;
            continue;
        }
        ++tvKeys;
        const QByteArray expected
            = button == KeyboardButton::SmartHub ? "KEY_RSS" : codeNamedBy(NormalCaptions[i]);
        EXPECT_EQ(code, expected) << i;
    }
    EXPECT_EQ(tvKeys, 18);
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
