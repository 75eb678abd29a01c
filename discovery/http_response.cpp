#include "http_response.h"

#include "http_lines.h"

namespace {

// Room for the chunk lines of a chunked body besides its data.
constexpr qsizetype ChunkLinesRoom = 16 * 1024;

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

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A chunk's size: hex digits only (no sign, no "0x", no blank inside), at
// most 8 of them.
std::optional<qsizetype> chunkSize(QByteArrayView line)
{
    if (const qsizetype extension = line.indexOf(';'); extension >= 0)
        line = line.first(extension);
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 8)
        return std::nullopt;
    qsizetype size = 0;
    for (const char c : line) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        size = size * 16 + digit;
    }
    return size;
}

// The chunks' data joined, as far as it arrived.
QByteArray joinChunks(QByteArrayView rest, qsizetype limit)
{
    QByteArray body;
    while (!rest.isEmpty() && body.size() < limit) {
        const qsizetype lineEnd = rest.indexOf('\n');
        if (lineEnd < 0)
            break;
        const std::optional<qsizetype> size = chunkSize(rest.first(lineEnd));
        if (!size || *size == 0)
            break; // the last chunk, or not a chunk at all
        rest = rest.sliced(lineEnd + 1);
        body += rest.first(std::min(*size, rest.size()));
        if (*size >= rest.size())
            break;
        rest = rest.sliced(*size);
        if (rest.startsWith("\r\n"))
            rest = rest.sliced(2);
        else if (rest.startsWith('\n'))
            rest = rest.sliced(1);
    }
    return body.left(limit);
}

// The position just past the blank line that ends the head (CR LF or a bare
// LF), looking only from `from` on; nothing when it has not arrived.
std::optional<qsizetype> headEnd(QByteArrayView bytes, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 1); i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        if (bytes[i - 1] == '\n')
            return i + 1;
        if (i >= 3 && bytes[i - 1] == '\r' && bytes[i - 2] == '\n' && bytes[i - 3] == '\r')
            return i + 1;
    }
    return std::nullopt;
}

} // namespace

HttpResponseReader::HttpResponseReader(qsizetype bodyLimit)
    : m_bodyLimit(bodyLimit)
{
}

HttpResponseReader::State HttpResponseReader::feed(QByteArrayView bytes)
{
    if (m_state == State::Head) {
        // The blank line may begin in the bytes before these.
        const qsizetype from = std::max<qsizetype>(0, m_head.size() - 3);
        const qsizetype room = MaxHeadBytes - m_head.size();
        const QByteArrayView taken = bytes.first(std::min(bytes.size(), room + 1));
        m_head += taken;
        const std::optional<qsizetype> end = headEnd(m_head, from);
        if (!end) {
            if (m_head.size() > MaxHeadBytes)
                m_state = State::Failed;
            return m_state;
        }
        // What came after the blank line is the body's start.
        QByteArray after = m_head.sliced(*end);
        after += bytes.sliced(taken.size());
        m_head.truncate(*end);
        readHead(*end);
        if (m_state == State::Body)
            takeBody(after);
        return m_state;
    }
    if (m_state == State::Body)
        takeBody(bytes);
    return m_state;
}

void HttpResponseReader::readHead(qsizetype headEnd)
{
    QByteArrayView lines = QByteArrayView(m_head).first(headEnd);
    m_ok = isOkStatusLine(takeLine(lines));
    m_state = State::Body;
    while (!lines.isEmpty()) {
        const std::optional<HeaderField> field = headerField(takeLine(lines));
        if (!field)
            continue;
        if (field->name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const std::optional<qsizetype> length = decimal(field->value);
            // Two lengths that differ: which one frames the body cannot be told.
            if (length && m_contentLength && *length != *m_contentLength) {
                m_state = State::Failed;
                return;
            }
            if (length)
                m_contentLength = length;
        } else if (field->name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            m_chunked = field->value.toByteArray().toLower().contains("chunked");
        }
    }
    m_head.clear();
    if (!m_chunked && m_contentLength == 0)
        m_state = State::Complete;
}

void HttpResponseReader::takeBody(QByteArrayView bytes)
{
    const qsizetype limit = m_chunked
        ? m_bodyLimit + ChunkLinesRoom
        : std::min(m_bodyLimit, m_contentLength.value_or(m_bodyLimit));
    m_body += bytes.first(std::min(bytes.size(), limit - m_body.size()));
    if (m_body.size() >= limit)
        m_state = State::Complete;
}

std::optional<QByteArray> HttpResponseReader::body() const
{
    if (m_state == State::Head || m_state == State::Failed || !m_ok)
        return std::nullopt;
    if (m_chunked)
        return joinChunks(m_body, m_bodyLimit);
    return m_body;
}
