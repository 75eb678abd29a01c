// What a device's name may hold once it is shown: one line, no character
// that moves or hides the text around it.

#include "plain_text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PlainLine, KeepsNoControlOrFormatCharacter)
{
    const struct {
        const char *what;
        QString told;
        QString shown;
    } cases[] = {
        {"plain", u"[TV] Living Room"_s, u"[TV] Living Room"_s},
        {"controls and line breaks become blanks", u"A\tB\nC\rD\u0085E\u2028F\u2029G\u007FH"_s,
            u"A B C D E F G H"_s},
        {"right-to-left override", u"TV\u202E10.77.0.53"_s, u"TV10.77.0.53"_s},
        {"override around a file name", u"Report\u202Eexe.live\u202C.txt"_s,
            u"Reportexe.live.txt"_s},
        {"embeddings and overrides U+202A to U+202E", u"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef"_s,
            u"abcdef"_s},
        {"marks and zero-width characters U+200B to U+200F",
            u"a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff"_s, u"abcdef"_s},
        {"isolates and invisible operators U+2060 to U+2069",
            u"a\u2060b\u2061c\u2062d\u2063e\u2064f\u2066g\u2067h\u2068i\u2069j"_s, u"abcdefghij"_s},
        {"byte order mark, soft hyphen, Arabic letter mark", u"\uFEFFa\u00ADb\u061Cc"_s, u"abc"_s},
        {"format characters beyond 16 bits (tags)", u"a\U000E0001b\U000E0041c"_s, u"abc"_s},
        {"only format characters", u"\u202E\u200B"_s, u""_s},
        {"an unpaired surrogate", u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00), u"ab"_s},
        {"a character beyond 16 bits stays", u"TV \U0001F4FA"_s, u"TV \U0001F4FA"_s},
        {"right-to-left letters stay", u"\u05E1\u05DC\u05D5\u05DF"_s,
            u"\u05E1\u05DC\u05D5\u05DF"_s},
        {"blanks left by dropped characters", u" a \u200B b "_s, u"a b"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainLine(c.told, 128), c.shown);
    }
}

TEST(PlainLine, IsCutAtTheLimitWithoutSplittingACharacter)
{
    EXPECT_EQ(plainLine(u"abcdef"_s, 4), u"abcd"_s);
    EXPECT_EQ(plainLine(u"abc \U0001F4FA"_s, 5), u"abc"_s);
    EXPECT_EQ(plainLine(u"ab cd"_s, 3), u"ab"_s);
    // Dropped characters do not count against the limit.
    EXPECT_EQ(plainLine(u"\u202E\u202E\u202Eabcd"_s, 4), u"abcd"_s);
}

} // namespace
