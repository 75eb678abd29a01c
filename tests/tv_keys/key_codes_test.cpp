#include "key_codes.h"
#include "keyboard_captions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The code a caption names: upper case, blanks inside as underscores,
// dashes dropped ("PRE-CH" KEY_PRECH, "  Ch List   " KEY_CH_LIST).
std::string codeNamedBy(std::string_view caption)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = caption.find_first_not_of(blanks);
    const std::string_view trimmed = first == std::string_view::npos
        ? std::string_view()
        : caption.substr(first, caption.find_last_not_of(blanks) + 1 - first);
    std::string code = "KEY_";
    for (const char c : trimmed) {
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
        const std::optional<std::string> code = tvKeyCode(button);
        if (!isTvKey(button)) {
            EXPECT_FALSE(code.has_value()) << i;
            continue;
        }
        ++tvKeys;
        const std::string expected
            = button == KeyboardButton::SmartHub ? "KEY_RSS" : codeNamedBy(NormalCaptions[i]);
        EXPECT_EQ(code, expected) << i;
    }
    EXPECT_EQ(tvKeys, 18);
}

TEST(WindowKeyCodes, PictureButtonsThenTvKeysEachOnce)
{
    const std::vector<std::string> codes = windowKeyCodes();
    const std::vector<std::string> pictureButtons {
        "KEY_RED", "KEY_GREEN", "KEY_YELLOW", "KEY_CYAN", "KEY_HDMI", "KEY_SOURCE", "KEY_POWEROFF"};
    ASSERT_EQ(codes.size(), pictureButtons.size() + 18);
    EXPECT_EQ(
        std::vector(codes.begin(), codes.begin() + std::ssize(pictureButtons)), pictureButtons);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        if (const auto code = tvKeyCode(KeyboardButton(i))) {
            EXPECT_NE(std::ranges::find(codes, *code), codes.end()) << *code;
        }
    }
}

} // namespace
