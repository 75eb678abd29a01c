#include "answer_readers.h"

#include <algorithm>

AnswerReaders::AnswerReaders(TimerFactory makeTimer, QObject *parent)
    : QObject(parent)
    , m_makeTimer(
          makeTimer ? std::move(makeTimer) : [] { return std::make_unique<QtAttemptTimer>(); })
{
    m_destroyClosed.setSingleShot(true);
    m_destroyClosed.setInterval(0);
    connect(&m_destroyClosed, &QTimer::timeout, this, [this] { m_closed.clear(); });
}

AnswerReaders::~AnswerReaders()
{
    for (Reader &reader : m_readers) {
        if (reader.timer)
            reader.timer->setTimeoutHandler(nullptr);
        if (reader.channel)
            reader.channel->setReadableHandler(nullptr);
    }
}

int AnswerReaders::count() const
{
    return static_cast<int>(std::count_if(m_readers.begin(), m_readers.end(),
        [](const Reader &reader) { return reader.channel != nullptr; }));
}

void AnswerReaders::read(std::unique_ptr<AnswerChannel> channel)
{
    bool closedOldest = false;
    Reader &reader = takeReader(closedOldest);
    reader.channel = std::move(channel);
    reader.decoder = {};
    reader.startOrder = ++m_started;
    if (!reader.timer) {
        reader.timer = m_makeTimer();
        reader.timer->setTimeoutHandler([this, &reader] { onTimeout(reader); });
    }
    reader.timer->start(AnswerWaitMs);
    reader.channel->setReadableHandler([this, &reader] { onReadable(reader); });
    if (closedOldest)
        Q_EMIT readerClosed();
}

AnswerReaders::Reader &AnswerReaders::takeReader(bool &closedOldest)
{
    const auto free = std::find_if(
        m_readers.begin(), m_readers.end(), [](const Reader &reader) { return !reader.channel; });
    if (free != m_readers.end())
        return *free;
    Reader &oldest = *std::min_element(m_readers.begin(), m_readers.end(),
        [](const Reader &a, const Reader &b) { return a.startOrder < b.startOrder; });
    close(oldest);
    closedOldest = true;
    return oldest;
}

void AnswerReaders::onReadable(Reader &reader)
{
    char buffer[1024];
    std::vector<TvAnswer> answers;
    bool ended = false;
    while (!ended) {
        // Past the decoder's room nothing is read: the reader is done.
        const auto room = qint64(std::min(sizeof buffer, reader.decoder.room()));
        const qint64 count = room > 0 ? reader.channel->read(buffer, room) : 0;
        if (count < 0)
            break;
        ended = count == 0;
        const std::vector<TvAnswer> more
            = reader.decoder.feed(std::string_view(buffer, std::size_t(count)));
        answers.insert(answers.end(), more.begin(), more.end());
    }

    const auto final = std::find_if(answers.cbegin(), answers.cend(),
        [](TvAnswer answer) { return answer != TvAnswer::Asking; });
    const bool asked = final != answers.cbegin();
    const bool done = ended || final != answers.cend();
    // The reader's state is settled before anyone is told: a listener may
    // send again, and so start a reader of its own.
    if (done)
        close(reader);
    else if (asked)
        reader.timer->start(m_questionWaitMs);
    if (asked)
        Q_EMIT answered(TvAnswer::Asking);
    if (final != answers.cend())
        Q_EMIT answered(*final);
    if (done)
        Q_EMIT readerClosed();
}

void AnswerReaders::onTimeout(Reader &reader)
{
    if (!reader.channel)
        return;
    close(reader);
    Q_EMIT readerClosed();
}

void AnswerReaders::close(Reader &reader)
{
    reader.timer->stop();
    reader.channel->setReadableHandler(nullptr);
    m_closed.push_back(std::move(reader.channel));
    m_destroyClosed.start();
}
