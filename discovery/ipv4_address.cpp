#include "ipv4_address.h"

#include <arpa/inet.h>

std::optional<Ipv4> parseIpv4(QStringView text)
{
    // inet_pton takes exactly four decimal parts and refuses leading zeros,
    // which inet_aton would read as octal.
    if (text.size() > 15)
        return std::nullopt;
    for (const QChar c : text) {
        if (c != u'.' && (c < u'0' || c > u'9')) // also a zero byte, which would end the text early
            return std::nullopt;
    }
    const QByteArray latin1 = text.toLatin1();
    in_addr address {};
    if (::inet_pton(AF_INET, latin1.constData(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

QString ipv4Text(Ipv4 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool isUnicastHostAddress(Ipv4 address)
{
    const Ipv4 firstByte = address >> 24;
    return firstByte != 0 && firstByte != 127 && firstByte < 224;
}
