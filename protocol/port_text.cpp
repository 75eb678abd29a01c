#include "port_text.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>

namespace {

// 65535 has five digits; leading zeros may make the text longer.
constexpr qsizetype MaxDigits = 9;

bool isDecimal(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isServiceNameCharacter(QChar c)
{
    return c.unicode() > u' ' && c.unicode() < 0x7F;
}

} // namespace

PortText readPortText(const QString &text)
{
    using Kind = PortText::Kind;
    if (text.isEmpty())
        return {Kind::NoPort};
    if (isDecimal(text)) {
        if (text.size() > MaxDigits)
            return {Kind::Invalid};
        const int number = text.toInt();
        if (number > 65535)
            return {Kind::Invalid};
        if (number == 0)
            return {Kind::NoPort};
        return {Kind::Number, static_cast<std::uint16_t>(number)};
    }
    if (text.size() > MaxServiceNameLength
        || !std::all_of(text.begin(), text.end(), isServiceNameCharacter))
        return {Kind::Invalid};
    return {Kind::ServiceName};
}

std::optional<std::uint16_t> lookUpService(const QString &name)
{
    if (readPortText(name).kind != PortText::Kind::ServiceName)
        return std::nullopt;
    const QByteArray bytes = name.toLatin1();
    // getservbyname_r: a lookup may run on any thread.
    servent entry {};
    servent *found = nullptr;
    char buffer[4096];
    if (::getservbyname_r(bytes.constData(), nullptr, &entry, buffer, sizeof buffer, &found) != 0
        || !found)
        return std::nullopt;
    const auto port = ntohs(static_cast<std::uint16_t>(found->s_port));
    if (port == 0)
        return std::nullopt;
    return port;
}
