#include "ssdp_messages.h"

#include "http_lines.h"

#include <QUrl>

QByteArray searchRequest(QByteArrayView searchTarget)
{
    QByteArray request = "M-SEARCH * HTTP/1.1\r\n"
                         "HOST: 239.255.255.250:1900\r\n"
                         "MAN: \"ssdp:discover\"\r\n"
                         "MX: 1\r\n"
                         "ST: ";
    request += searchTarget;
    request += "\r\n\r\n";
    return request;
}

std::optional<SsdpAnswer> parseSsdpAnswer(QByteArrayView datagram)
{
    QByteArrayView rest = datagram;
    if (!isOkStatusLine(takeLine(rest)))
        return std::nullopt;
    SsdpAnswer answer;
    bool locationSeen = false;
    while (!rest.isEmpty()) {
        const QByteArrayView line = takeLine(rest);
        if (line.isEmpty())
            break; // the end of the headers
        // Lines that are no header are skipped, like the headers not used here.
        const std::optional<HeaderField> field = headerField(line);
        // The first LOCATION counts: a second one cannot be told apart.
        if (field && !locationSeen && field->name.compare("LOCATION", Qt::CaseInsensitive) == 0) {
            locationSeen = true;
            answer.location = field->value.toByteArray();
        }
    }
    return answer;
}

std::optional<DescriptionUrl> descriptionUrl(QByteArrayView location, Ipv4 sender)
{
    if (location.isEmpty())
        return std::nullopt;
    const QUrl url(QString::fromLatin1(location), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || !url.userInfo().isEmpty())
        return std::nullopt;
    // A literal address only, and only the one that answered.
    const std::optional<Ipv4> host = parseIpv4(url.host(QUrl::FullyEncoded));
    if (host != sender)
        return std::nullopt;
    const int port = url.port(80);
    if (port <= 0 || port > 0xFFFF)
        return std::nullopt;
    DescriptionUrl result;
    result.host = *host;
    result.port = static_cast<std::uint16_t>(port);
    result.target = url.path(QUrl::FullyEncoded).toLatin1();
    if (result.target.isEmpty())
        result.target = "/";
    if (url.hasQuery())
        result.target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return result;
}
