// The core's table of format characters against the window's toolkit, code
// point by code point: a name is cleaned the same in telequill-send and in
// the window, and a new Unicode version in the toolkit shows up here.

#include "plain_text.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

namespace {

std::string utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

TEST(PlainLine, ClassifiesEveryCharacterAsTheToolkitDoes)
{
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // no UTF-8 for them: see DropsWhatIsNoUtf8
        const std::string text = "a" + utf8(c) + "b";
        std::string shown = text;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            shown = "a b";
            break;
        case QChar::Other_Format:
            shown = "ab";
            break;
        default:
            if (QChar::isSpace(c)) // what QString::simplified() makes one blank
                shown = "a b";
            break;
        }
        if (plainLine(text, 8) != shown) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << std::uint32_t(c);
        }
    }
}

} // namespace
