#include "http_response.h"

#include "http_lines.h"

#include <algorithm>

namespace {

// Room for the chunk lines of a chunked body besides its data.
constexpr std::size_t ChunkLinesRoom = 16 * 1024;

std::optional<std::size_t> decimal(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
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
std::optional<std::size_t> chunkSize(std::string_view line)
{
    line = trimmed(line.substr(0, line.find(';')));
    if (line.empty() || line.size() > 8)
        return std::nullopt;
    std::size_t size = 0;
    for (const char c : line) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        size = size * 16 + static_cast<std::size_t>(digit);
    }
    return size;
}

// The chunks' data joined, as far as it arrived.
std::string joinChunks(std::string_view rest, std::size_t limit)
{
    std::string body;
    while (!rest.empty() && body.size() < limit) {
        const std::size_t lineEnd = rest.find('\n');
        if (lineEnd == std::string_view::npos)
            break;
        const std::optional<std::size_t> size = chunkSize(rest.substr(0, lineEnd));
        if (!size || *size == 0)
            break; // the last chunk, or not a chunk at all
        rest.remove_prefix(lineEnd + 1);
        body += rest.substr(0, *size);
        if (*size >= rest.size())
            break;
        rest.remove_prefix(*size);
        if (rest.starts_with("\r\n"))
            rest.remove_prefix(2);
        else if (rest.starts_with('\n'))
            rest.remove_prefix(1);
    }
    body.resize(std::min(body.size(), limit));
    return body;
}

// The position just past the blank line that ends the head (CR LF or a bare
// LF), looking only from `from` on; nothing when it has not arrived.
std::optional<std::size_t> headEnd(std::string_view bytes, std::size_t from)
{
    for (std::size_t i = std::max<std::size_t>(from, 1); i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        if (bytes[i - 1] == '\n')
            return i + 1;
        if (i >= 3 && bytes[i - 1] == '\r' && bytes[i - 2] == '\n' && bytes[i - 3] == '\r')
            return i + 1;
    }
    return std::nullopt;
}

bool containsChunked(std::string_view value)
{
    constexpr std::string_view Chunked = "chunked";
    for (std::size_t at = 0; at + Chunked.size() <= value.size(); ++at) {
        if (equalsIgnoringCase(value.substr(at, Chunked.size()), Chunked))
            return true;
    }
    return false;
}

} // namespace

HttpResponseReader::HttpResponseReader(std::size_t bodyLimit)
    : m_bodyLimit(bodyLimit)
{
}

HttpResponseReader::State HttpResponseReader::feed(std::string_view bytes)
{
    if (m_state == State::Head) {
        // The blank line may begin in the bytes before these.
        const std::size_t from = m_head.size() > 3 ? m_head.size() - 3 : 0;
        const std::size_t room = MaxHeadBytes - m_head.size();
        const std::string_view taken = bytes.substr(0, room + 1);
        m_head += taken;
        const std::optional<std::size_t> end = headEnd(m_head, from);
        if (!end) {
            if (m_head.size() > MaxHeadBytes)
                m_state = State::Failed;
            return m_state;
        }
        // What came after the blank line is the body's start.
        std::string after = m_head.substr(*end);
        after += bytes.substr(taken.size());
        m_head.resize(*end);
        readHead(*end);
        if (m_state == State::Body)
            takeBody(after);
        return m_state;
    }
    if (m_state == State::Body)
        takeBody(bytes);
    return m_state;
}

void HttpResponseReader::readHead(std::size_t headEnd)
{
    std::string_view lines = std::string_view(m_head).substr(0, headEnd);
    m_ok = isOkStatusLine(takeLine(lines));
    m_state = State::Body;
    while (!lines.empty()) {
        const std::optional<HeaderField> field = headerField(takeLine(lines));
        if (!field)
            continue;
        if (equalsIgnoringCase(field->name, "Content-Length")) {
            const std::optional<std::size_t> length = decimal(field->value);
            // Two lengths that differ: which one frames the body cannot be told.
            if (length && m_contentLength && *length != *m_contentLength) {
                m_state = State::Failed;
                return;
            }
            if (length)
                m_contentLength = length;
        } else if (equalsIgnoringCase(field->name, "Transfer-Encoding")) {
            m_chunked = containsChunked(field->value);
        }
    }
    m_head.clear();
    if (!m_chunked && m_contentLength == 0)
        m_state = State::Complete;
}

void HttpResponseReader::takeBody(std::string_view bytes)
{
    const std::size_t limit = m_chunked
        ? m_bodyLimit + ChunkLinesRoom
        : std::min(m_bodyLimit, m_contentLength.value_or(m_bodyLimit));
    m_body += bytes.substr(0, limit > m_body.size() ? limit - m_body.size() : 0);
    if (m_body.size() >= limit)
        m_state = State::Complete;
}

std::optional<std::string> HttpResponseReader::body() const
{
    if (m_state == State::Head || m_state == State::Failed || !m_ok)
        return std::nullopt;
    if (m_chunked)
        return joinChunks(m_body, m_bodyLimit);
    return m_body;
}
