#include "send_texts.h"

#include "address_lookup.h"
#include "tcp_client.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace SendTexts {

QString sendOk()
{
    return u"Key Code Send Ok"_s;
}

QString sendError()
{
    return u"Key Code Send Error"_s;
}

QString connected(const QString &host)
{
    return escapeControlCharacters(host) + u"    Baglandı"_s;
}

QString connectError(const QString &host, int errorCode)
{
    return escapeControlCharacters(host) + u"   hata_"_s + QString::number(errorCode);
}

QString errorDescription(int errorCode)
{
    // The system's text for this code speaks of binding a local address,
    // which says nothing to someone who mistyped the TV's name.
    if (errorCode == NoAddressError)
        return u"No IPv4 address for this host"_s;
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString activity(bool sending, qsizetype held, qsizetype notSent)
{
    if (sending)
        return held > 0 ? u"Sending… +"_s + QString::number(held) : u"Sending…"_s;
    return notSent > 0 ? QString::number(notSent) + u" not sent"_s : QString();
}

} // namespace SendTexts
