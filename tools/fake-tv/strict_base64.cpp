#include "strict_base64.h"

#include "escaping.h"

using namespace Qt::StringLiterals;

namespace faketv {
namespace {

// 6-bit value of a Base64 letter, or -1 for anything outside the alphabet.
int letterValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

Base64Result failure(qsizetype index, const QString &problem)
{
    return Base64Result {false, {}, index, problem};
}

// Number of "=" at the end of a text whose length is a multiple of 4.
qsizetype paddingCount(QByteArrayView text)
{
    if (text.endsWith("=="))
        return 2;
    return text.endsWith('=') ? 1 : 0;
}

} // namespace

Base64Result decodeStrictBase64(QByteArrayView text)
{
    if (text.size() % 4 != 0)
        return failure(0, u"Base64 length %1 is not a multiple of 4"_s.arg(text.size()));

    const qsizetype padding = paddingCount(text);
    const qsizetype letters = text.size() - padding;
    QByteArray bytes;
    bytes.reserve(letters * 3 / 4);
    quint32 bits = 0;
    int bitCount = 0;
    for (qsizetype i = 0; i < letters; ++i) {
        const int value = letterValue(text[i]);
        if (value < 0) {
            const QString what = text[i] == '='
                ? u"padding \"=\" before the end"_s
                : u"letter %1 outside the alphabet"_s.arg(hexByte(static_cast<quint8>(text[i])));
            return failure(i, u"Base64 %1"_s.arg(what));
        }
        bits = (bits << 6) | static_cast<quint32>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(static_cast<char>((bits >> bitCount) & 0xFFu));
        }
    }
    // With padding, 2 or 4 bits of the last letter carry no data; a canonical
    // encoder leaves them zero.
    if ((bits & ((1u << bitCount) - 1u)) != 0)
        return failure(letters - 1,
            u"Base64 letter \"%1\" has unused bits set"_s.arg(QLatin1Char(text[letters - 1])));
    return Base64Result {true, bytes, 0, {}};
}

} // namespace faketv
