// What a device's name may hold once it is shown: one line, no character
// that moves or hides the text around it.

#include "plain_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainLine, KeepsNoControlOrFormatCharacter)
{
    const struct {
        const char *what;
        std::string told;
        std::string shown;
    } cases[] = {
        {"plain", "[TV] Living Room", "[TV] Living Room"},
        {"controls and line breaks become blanks", "A\tB\nC\rD\u0085E\u2028F\u2029G\u007FH",
            "A B C D E F G H"},
        {"a zero byte is a control too", std::string("A\0B", 3), "A B"},
        {"right-to-left override", "TV\u202E10.77.0.53", "TV10.77.0.53"},
        {"override around a file name", "Report\u202Eexe.live\u202C.txt", "Reportexe.live.txt"},
        {"embeddings and overrides U+202A to U+202E", "a\u202Ab\u202Bc\u202Cd\u202De\u202Ef",
            "abcdef"},
        {"marks and zero-width characters U+200B to U+200F", "a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff",
            "abcdef"},
        {"isolates and invisible operators U+2060 to U+2069",
            "a\u2060b\u2061c\u2062d\u2063e\u2064f\u2066g\u2067h\u2068i\u2069j", "abcdefghij"},
        {"byte order mark, soft hyphen, Arabic letter mark", "\uFEFFa\u00ADb\u061Cc", "abc"},
        {"format characters beyond 16 bits (tags)", "a\U000E0001b\U000E0041c", "abc"},
        {"only format characters", "\u202E\u200B", ""},
        {"an unpaired surrogate",
            "a\xED\xA0\x80"
            "b\xED\xB0\x80",
            "ab"},
        {"a character beyond 16 bits stays", "TV \U0001F4FA", "TV \U0001F4FA"},
        {"right-to-left letters stay", "\u05E1\u05DC\u05D5\u05DF", "\u05E1\u05DC\u05D5\u05DF"},
        {"blanks left by dropped characters", " a \u200B b ", "a b"},
        {"any Unicode space is a blank", "a\u00A0\u3000b\u2007c", "a b c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainLine(c.told, 128), c.shown);
    }
}

// Bytes that are no UTF-8 never reach the screen, nor anything a lenient
// decoder would make of them (an overlong line feed, an override hidden in
// an overlong form).
TEST(PlainLine, DropsWhatIsNoUtf8)
{
    const struct {
        const char *what;
        std::string told;
        std::string shown;
    } cases[] = {
        {"a lone continuation byte",
            "a\x80"
            "b",
            "ab"},
        {"bytes that never occur",
            "a\xFE\xFF"
            "b",
            "ab"},
        {"an overlong line feed",
            "a\xC0\x8A"
            "b",
            "ab"},
        {"an overlong right-to-left override",
            "a\xF0\x82\x80\xAE"
            "b",
            "ab"},
        {"beyond U+10FFFF",
            "a\xF4\x90\x80\x80"
            "b",
            "ab"},
        {"a sequence cut short, then a letter",
            "a\xE2\x80"
            "b",
            "ab"},
        {"a sequence cut short at the end", "ab\xF0\x9F\x93", "ab"},
        {"Latin-1, not UTF-8", "Caf\xE9 TV", "Caf TV"},
        {"valid two, three and four bytes stay", "\u00E9\u20AC\U0001F4FA",
            "\u00E9\u20AC\U0001F4FA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainLine(c.told, 128), c.shown);
    }
}

TEST(PlainLine, IsCutAtTheLimitWithoutSplittingACharacter)
{
    EXPECT_EQ(plainLine("abcdef", 4), "abcd");
    EXPECT_EQ(plainLine("abc \U0001F4FA", 5), "abc");
    EXPECT_EQ(plainLine("ab cd", 3), "ab");
    // Dropped characters do not count against the limit.
    EXPECT_EQ(plainLine("\u202E\u202E\u202Eabcd", 4), "abcd");
    // The limit counts characters as the window does (UTF-16 units), not bytes.
    EXPECT_EQ(plainLine("\u00E9\u00E9\u00E9\u00E9\u00E9", 4), "\u00E9\u00E9\u00E9\u00E9");
    EXPECT_EQ(plainLine("\U0001F4FA\U0001F4FA\U0001F4FA", 5), "\U0001F4FA\U0001F4FA");
}

} // namespace
