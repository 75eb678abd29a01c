#include "device_description.h"

#include "http_response.h"
#include "plain_text.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// One line of plain text, as short as a name may be: it goes into the fields
// of a line-per-TV listing and beside an address in a list.
QString cleanName(const QString &text)
{
    return plainLine(text, MaxDeviceNameLength);
}

bool isDeviceElement(const QXmlStreamReader &reader, QStringView name)
{
    const QStringView uri = reader.namespaceUri();
    return reader.name() == name && (uri.isEmpty() || uri == u"urn:schemas-upnp-org:device-1-0");
}

} // namespace

QByteArray descriptionRequest(const DescriptionUrl &url)
{
    QByteArray request = "GET " + url.target + " HTTP/1.0\r\nHost: ";
    request += ipv4Text(url.host).toLatin1();
    if (url.port != 80)
        request += ':' + QByteArray::number(url.port);
    request += "\r\nConnection: close\r\n\r\n";
    return request;
}

bool isCompleteHttpResponse(QByteArrayView response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    return reader.feed(response) == HttpResponseReader::State::Complete;
}

std::optional<QByteArray> httpResponseBody(QByteArrayView response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    reader.feed(response);
    return reader.body();
}

DeviceNames readDeviceNames(QByteArrayView xml)
{
    QXmlStreamReader reader(xml.first(std::min(xml.size(), MaxDescriptionBytes)).toByteArray());
    DeviceNames names;
    bool nameRead = false;
    bool modelRead = false;
    int depth = 0; // elements open
    int matched = 0; // how many of them, from the top, are <root> and its <device>
    while (!reader.atEnd() && !(nameRead && modelRead)) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            matched = std::min(matched, depth);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (matched == depth && depth == 0 && isDeviceElement(reader, u"root")) {
            matched = 1;
        } else if (matched == depth && depth == 1 && isDeviceElement(reader, u"device")) {
            matched = 2;
        } else if (matched == depth && depth == 2) {
            const bool isName = isDeviceElement(reader, u"friendlyName");
            const bool isModel = isDeviceElement(reader, u"modelName");
            if (isName || isModel) {
                // Reads up to and with the end element: the depth stays.
                const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
                if (reader.hasError())
                    break;
                if (isName && !nameRead) {
                    names.name = cleanName(text);
                    nameRead = true;
                } else if (isModel && !modelRead) {
                    names.model = cleanName(text);
                    modelRead = true;
                }
                continue;
            }
        }
        ++depth;
    }
    return names;
}
