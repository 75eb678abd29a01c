#pragma once

#include "answer_channel.h"
#include "answer_decoder.h"
#include "attempt_timer.h"
#include "tv_answer.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Reads the TV's answers off the connections of packets already sent, each
// until its first final answer, the TV's close, or the time given to it:
// 1 s, or 30 s for the final answer once the TV asks its user. Never more
// than a few at once: a burst of clicks must not pile up connections.
class AnswerReaders final : public QObject {
    Q_OBJECT

public:
    using TimerFactory = std::function<std::unique_ptr<AttemptTimer>()>;

    // When a ninth would start, the oldest is closed.
    static constexpr int MaxReaders = 8;
    static constexpr int AnswerWaitMs = 1000;
    static constexpr int QuestionWaitMs = 30000;

    // Each reader bounds its wait with a timer made here once; Qt timers
    // when no factory is given.
    explicit AnswerReaders(TimerFactory makeTimer = {}, QObject *parent = nullptr);
    ~AnswerReaders() override;

    // How long a final answer is waited for after the TV asked its user.
    void setQuestionWaitMs(int milliseconds) { m_questionWaitMs = milliseconds; }
    void read(std::unique_ptr<AnswerChannel> channel);
    int count() const;

Q_SIGNALS:
    // Asking at most once per read; a final answer closes its reader.
    void answered(TvAnswer answer);
    void readerClosed();

private:
    struct Reader {
        std::unique_ptr<AnswerChannel> channel; // none while the reader is free
        std::unique_ptr<AttemptTimer> timer;
        AnswerDecoder decoder;
        quint64 startOrder = 0;
    };

    Reader &takeReader(bool &closedOldest);
    void onReadable(Reader &reader);
    void onTimeout(Reader &reader);
    void close(Reader &reader);

    TimerFactory m_makeTimer;
    std::array<Reader, MaxReaders> m_readers;
    // Closed inside their own notifier's call, so destroyed from the event loop.
    std::vector<std::unique_ptr<AnswerChannel>> m_closed;
    QTimer m_destroyClosed;
    quint64 m_started = 0;
    int m_questionWaitMs = QuestionWaitMs;
};
