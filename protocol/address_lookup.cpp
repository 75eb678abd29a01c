#include "address_lookup.h"

#include "port_text.h"

#include <algorithm>

#include <arpa/inet.h>

using namespace Qt::StringLiterals;

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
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
    const PortText read = readPortText(port);
    switch (read.kind) {
    case PortText::Kind::NoPort:
        return 0;
    case PortText::Kind::Number:
        return read.number;
    case PortText::Kind::ServiceName:
        return lookUpService(port);
    case PortText::Kind::Invalid:
        break;
    }
    return std::nullopt;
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
