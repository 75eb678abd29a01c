#include "device_description.h"

#include "http_lines.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct HttpHead {
    bool ok = false; // status 200
    std::optional<qsizetype> contentLength;
    bool chunked = false;
    QByteArrayView body; // everything after the headers
};

// The position just past the blank line that ends the headers (CR LF or a
// bare LF), or nothing when it has not arrived.
std::optional<qsizetype> bodyStart(QByteArrayView response)
{
    const qsizetype crlf = response.indexOf("\r\n\r\n");
    const qsizetype lf = response.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return std::nullopt;
    if (lf >= 0 && (crlf < 0 || lf < crlf))
        return lf + 2;
    return crlf + 4;
}

std::optional<qsizetype> decimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<HttpHead> parseHead(QByteArrayView response)
{
    const std::optional<qsizetype> start = bodyStart(response);
    if (!start)
        return std::nullopt;
    HttpHead head;
    head.body = response.sliced(*start);
    QByteArrayView lines = response.first(*start);
    head.ok = isOkStatusLine(takeLine(lines));
    while (!lines.isEmpty()) {
        const std::optional<HeaderField> field = headerField(takeLine(lines));
        if (!field)
            continue;
        if (field->name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            head.contentLength = decimal(field->value);
        else if (field->name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            head.chunked = field->value.toByteArray().toLower().contains("chunked");
    }
    return head;
}

// The chunks' data joined, as far as it arrived.
QByteArray joinChunks(QByteArrayView rest)
{
    QByteArray body;
    while (!rest.isEmpty() && body.size() < MaxDescriptionBytes) {
        const qsizetype lineEnd = rest.indexOf('\n');
        if (lineEnd < 0)
            break;
        QByteArrayView sizeText = rest.first(lineEnd).trimmed();
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText = sizeText.first(extension).trimmed();
        bool isNumber = false;
        const qsizetype size = sizeText.size() <= 8 ? sizeText.toLongLong(&isNumber, 16) : 0;
        if (!isNumber || size <= 0)
            break; // the last chunk, or not a chunk at all
        rest = rest.sliced(lineEnd + 1);
        body += rest.first(std::min(size, rest.size()));
        if (size >= rest.size())
            break;
        rest = rest.sliced(size);
        if (rest.startsWith("\r\n"))
            rest = rest.sliced(2);
        else if (rest.startsWith('\n'))
            rest = rest.sliced(1);
    }
    return body.left(MaxDescriptionBytes);
}

// One line of plain text, as short as a name may be: it goes into the fields
// of a line-per-TV listing.
QString cleanName(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    line = line.simplified();
    if (line.size() <= MaxDeviceNameLength)
        return line;
    // A character beyond the 16-bit range stays whole or goes whole.
    qsizetype cut = MaxDeviceNameLength;
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    line.truncate(cut);
    return line.trimmed(); // the cut may fall just after a blank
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
    const std::optional<HttpHead> head = parseHead(response);
    return head && !head->chunked && head->contentLength
        && head->body.size() >= *head->contentLength;
}

std::optional<QByteArray> httpResponseBody(QByteArrayView response)
{
    const std::optional<HttpHead> head = parseHead(response);
    if (!head || !head->ok)
        return std::nullopt;
    if (head->chunked)
        return joinChunks(head->body);
    QByteArrayView body = head->body;
    if (head->contentLength && *head->contentLength < body.size())
        body = body.first(*head->contentLength);
    return body.first(std::min(body.size(), MaxDescriptionBytes)).toByteArray();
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
