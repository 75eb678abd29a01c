#include "address_lookup.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>

using namespace Qt::StringLiterals;

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool isDecimal(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

HostPlan planHost(const QString &host)
{
    if (host.isEmpty() || holdsControlCharacter(host))
        return {};
    if (!host.front().isDigit())
        return {HostKind::Name, 0};
    in_addr parsed {};
    if (inet_pton(AF_INET, host.toLatin1().constData(), &parsed) != 1)
        return {};
    // Linux connects 0.0.0.0 to this very machine; a TV is never there.
    if (parsed.s_addr == htonl(INADDR_ANY))
        return {};
    return {HostKind::DottedQuad, parsed.s_addr};
}

std::optional<std::uint16_t> lookUpPort(const QString &port)
{
    if (port.isEmpty())
        return 0;
    // A service name holds at least one letter (RFC 6335), so digits alone
    // are a number: no need to parse the services database for every packet.
    if (!isDecimal(port)) {
        const QByteArray name = port.toLocal8Bit();
        // Any protocol, as the services database lists it.
        if (const servent *service = getservbyname(name.constData(), nullptr))
            return ntohs(static_cast<std::uint16_t>(service->s_port));
    }
    bool ok = false;
    const int number = port.toInt(&ok, 10);
    if (!ok || number < 0 || number > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

bool holdsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControl);
}

QString escapeControlCharacters(const QString &text)
{
    if (!holdsControlCharacter(text))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c))
            escaped += c;
        else if (c.unicode() == 0)
            escaped += u"\\0"_s;
        else
            escaped
                += u"\\x"_s + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    }
    return escaped;
}
