#include "device_description.h"

#include "http_response.h"
#include "plain_text.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// One line of plain text, as short as a name may be: it goes into the fields
// of a line-per-TV listing and beside an address in a list.
std::string cleanName(const QString &text)
{
    return plainLine(text.toStdString(), MaxDeviceNameLength);
}

bool isDeviceElement(const QXmlStreamReader &reader, QStringView name)
{
    const QStringView uri = reader.namespaceUri();
    return reader.name() == name && (uri.isEmpty() || uri == u"urn:schemas-upnp-org:device-1-0");
}

} // namespace

std::string descriptionRequest(const DescriptionUrl &url)
{
    std::string request = "GET " + url.target + " HTTP/1.0\r\nHost: ";
    request += ipv4Text(url.host);
    if (url.port != 80)
        request += ':' + std::to_string(url.port);
    request += "\r\nConnection: close\r\n\r\n";
    return request;
}

bool isCompleteHttpResponse(std::string_view response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    return reader.feed(response) == HttpResponseReader::State::Complete;
}

std::optional<std::string> httpResponseBody(std::string_view response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    reader.feed(response);
    return reader.body();
}

DeviceNames readDeviceNames(std::string_view xml)
{
    const std::string_view read = xml.substr(0, MaxDescriptionBytes);
    QXmlStreamReader reader(QByteArray(read.data(), qsizetype(read.size())));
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
