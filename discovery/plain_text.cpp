#include "plain_text.h"

namespace {

enum class Keep { Character, Blank, Nothing };

Keep keepOf(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Keep::Blank;
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return Keep::Nothing;
    default:
        return Keep::Character;
    }
}

} // namespace

QString plainLine(const QString &text, qsizetype maxLength)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        switch (keepOf(c)) {
        case Keep::Character:
            line += pair ? text.sliced(i, 2) : QString(text.at(i));
            break;
        case Keep::Blank:
            line += u' ';
            break;
        case Keep::Nothing:
            break;
        }
        if (pair)
            ++i;
    }
    line = line.simplified();
    if (line.size() <= maxLength)
        return line;
    qsizetype cut = maxLength;
    if (cut > 0 && line.at(cut - 1).isHighSurrogate())
        --cut;
    line.truncate(cut);
    return line.trimmed(); // the cut may fall just after a blank
}
