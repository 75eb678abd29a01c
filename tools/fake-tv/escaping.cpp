#include "escaping.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace faketv {
namespace {

constexpr QByteArrayView HexDigits = "0123456789ABCDEF";

void appendHex(QByteArray &out, quint8 byte)
{
    out.append(HexDigits[byte >> 4]);
    out.append(HexDigits[byte & 0x0F]);
}

QByteArray escape(QByteArrayView bytes, bool quotes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        if (quotes && (c == '\\' || c == '"')) {
            out.append('\\');
            out.append(c);
        } else if (byte < 0x20 || byte > 0x7E) {
            out.append("\\x");
            appendHex(out, byte);
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

QString hexByte(quint8 byte)
{
    QByteArray text = "0x";
    appendHex(text, byte);
    return QString::fromLatin1(text);
}

QString hexBytes(QByteArrayView bytes)
{
    QStringList parts;
    for (const char c : bytes)
        parts.append(hexByte(static_cast<quint8>(c)));
    return parts.join(u' ');
}

QByteArray escapeBytes(QByteArrayView bytes)
{
    return escape(bytes, true);
}

QByteArray escapeNonPrintable(QByteArrayView bytes)
{
    return escape(bytes, false);
}

QString quoted(QByteArrayView bytes)
{
    return u"\"%1\""_s.arg(QString::fromLatin1(escapeBytes(bytes)));
}

} // namespace faketv
