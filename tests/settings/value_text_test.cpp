#include "value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Fffd = "\xEF\xBF\xBD";

// Each byte that starts no valid sequence reads as one U+FFFD and the next
// byte is looked at afresh: what the window has always shown for such files.
TEST(ValueText, BytesThatAreNoUtf8ReadAsReplacementCharacters)
{
    const struct {
        const char *name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", "tv.lan", "tv.lan"},
        {"UTF-8 kept", "Çalışma odası", "Çalışma odası"},
        {"beyond U+FFFF kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a noncharacter is still a character", "\xEF\xBF\xBE", "\xEF\xBF\xBE"},
        {"zero byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"Latin-1", "caf\xE9", "caf" + Fffd},
        {"overlong two bytes", "\xC0\x80", Fffd + Fffd},
        {"overlong three bytes", "\xE0\x80\xAF", Fffd + Fffd + Fffd},
        {"cut short at the end", "\xE2\x82", Fffd + Fffd},
        {"cut short before ASCII", "\xE2\x82x", Fffd + Fffd + "x"},
        {"surrogate", "\xED\xA0\x80", Fffd + Fffd + Fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},
        {"five-byte form", "\xF8\x88\x80\x80\x80", Fffd + Fffd + Fffd + Fffd + Fffd},
        {"lone continuation bytes", "\x80\xBF", Fffd + Fffd},
        {"four-byte lead cut short", "\xF0\x80\x80", Fffd + Fffd + Fffd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueText(c.bytes, 2047), c.text);
    }
}

// The limit counts UTF-16 units: two for a character beyond U+FFFF, one
// for a replacement character, whatever its bytes.
TEST(ValueText, LongValuesAreCutInUtf16UnitsBetweenCharacters)
{
    const std::string smiley = "\xF0\x9F\x98\x80";
    const struct {
        const char *name;
        std::string bytes;
        std::size_t limit;
        std::string text;
    } cases[] = {
        {"ASCII at the limit", "abcd", 4, "abcd"},
        {"ASCII beyond", "abcde", 4, "abcd"},
        {"two-byte characters count one each", "ééé", 2, "éé"},
        {"a pair of units fits", "ab" + smiley, 4, "ab" + smiley},
        {"half a pair is left out", "abc" + smiley, 4, "abc"},
        {"replacements count one each", "\xE9\xE9\xE9x", 3, Fffd + Fffd + Fffd},
        {"no room", "abc", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueText(c.bytes, c.limit), c.text);
    }
}

} // namespace
