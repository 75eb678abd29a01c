#include "answer_reading.h"

#include <algorithm>

std::optional<ConnectionId> AnswerReading::start(ConnectionId id, SendTime now)
{
    std::optional<ConnectionId> closedOldest;
    Reader &reader = takeReader(closedOldest);
    reader.open = true;
    reader.id = id;
    reader.decoder = {};
    reader.deadline = now + AnswerWait;
    reader.startOrder = ++m_started;
    return closedOldest;
}

AnswerReading::Reader &AnswerReading::takeReader(std::optional<ConnectionId> &closedOldest)
{
    const auto free = std::find_if(
        m_readers.begin(), m_readers.end(), [](const Reader &reader) { return !reader.open; });
    if (free != m_readers.end())
        return *free;
    Reader &oldest = *std::min_element(m_readers.begin(), m_readers.end(),
        [](const Reader &a, const Reader &b) { return a.startOrder < b.startOrder; });
    closedOldest = oldest.id;
    oldest.open = false;
    return oldest;
}

AnswerReading::Heard AnswerReading::feed(
    ConnectionId id, std::string_view bytes, bool ended, SendTime now)
{
    Reader *reader = find(id);
    if (!reader)
        return {};
    const std::vector<TvAnswer> answers = reader->decoder.feed(bytes);
    // Past the decoder's room nothing more is read: the reader is done.
    ended = ended || reader->decoder.room() == 0;

    const auto final = std::find_if(answers.cbegin(), answers.cend(),
        [](TvAnswer answer) { return answer != TvAnswer::Asking; });
    const bool asked = final != answers.cbegin();
    Heard heard;
    heard.closed = ended || final != answers.cend();
    if (heard.closed)
        reader->open = false;
    else if (asked)
        reader->deadline = now + m_questionWait;
    if (asked)
        heard.told.push_back(TvAnswer::Asking);
    if (final != answers.cend())
        heard.told.push_back(*final);
    return heard;
}

std::vector<ConnectionId> AnswerReading::expire(SendTime now)
{
    std::vector<ConnectionId> expired;
    for (Reader &reader : m_readers) {
        if (reader.open && reader.deadline <= now) {
            reader.open = false;
            expired.push_back(reader.id);
        }
    }
    return expired;
}

std::size_t AnswerReading::room(ConnectionId id) const
{
    const Reader *reader = find(id);
    return reader ? reader->decoder.room() : 0;
}

std::optional<SendTime> AnswerReading::nextDeadline() const
{
    std::optional<SendTime> next;
    for (const Reader &reader : m_readers) {
        if (reader.open && (!next || reader.deadline < *next))
            next = reader.deadline;
    }
    return next;
}

std::size_t AnswerReading::count() const
{
    return static_cast<std::size_t>(std::count_if(
        m_readers.begin(), m_readers.end(), [](const Reader &reader) { return reader.open; }));
}

AnswerReading::Reader *AnswerReading::find(ConnectionId id)
{
    const auto found = std::find_if(m_readers.begin(), m_readers.end(),
        [id](const Reader &reader) { return reader.open && reader.id == id; });
    return found == m_readers.end() ? nullptr : &*found;
}

const AnswerReading::Reader *AnswerReading::find(ConnectionId id) const
{
    return const_cast<AnswerReading *>(this)->find(id);
}
