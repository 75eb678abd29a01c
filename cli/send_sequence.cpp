#include "send_sequence.h"

#include "address_lookup.h"
#include "send_arguments.h"
#include "socket_errors.h"

using namespace Qt::StringLiterals;

SendSequence::SendSequence(
    PacketSender &sender, QList<Step> steps, int delayMs, ErrorSink errors, QObject *parent)
    : QObject(parent)
    , m_sender(sender)
    , m_steps(std::move(steps))
    , m_errors(std::move(errors))
    , m_delayMs(delayMs)
{
    m_continue.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; onPauseOver() checks anyway.
    m_continue.setTimerType(Qt::PreciseTimer);
    connect(&m_continue, &QTimer::timeout, this, &SendSequence::onPauseOver);
    connect(&m_sender, &PacketSender::packetDone, this, &SendSequence::onPacketDone);
    m_answerWait.setSingleShot(true);
    m_answerWait.setInterval(AnswerWaitMs);
    connect(&m_answerWait, &QTimer::timeout, this, &SendSequence::stopAwaitingAndGoOn);
    AnswerReaders &readers = m_sender.answerReaders();
    connect(&readers, &AnswerReaders::answered, this, &SendSequence::onAnswered);
    connect(&readers, &AnswerReaders::readerClosed, this, &SendSequence::onAnswerReaderClosed);
}

void SendSequence::start()
{
    if (m_steps.isEmpty())
        finish(ExitCode::Sent);
    else
        sendNext();
}

// A send that is over before sendPacket() returns (a TV on a fast link)
// goes straight on to the next; one that waits comes back through
// onPacketDone() from the event loop.
void SendSequence::sendNext()
{
    do {
        m_answered = false;
        m_insideSend = true;
        try {
            m_sender.sendPacket(m_steps[m_next].packet);
        } catch (const PortConversionError &error) {
            m_insideSend = false;
            m_errors(u"%1: '%2' is not a valid port number or service name"_s.arg(
                m_steps[m_next].label, error.portText()));
            finish(ExitCode::SendFailed);
            return;
        }
        m_insideSend = false;
    } while (m_answered && advance());
}

// After a packet's result: true when the next packet may go at once.
bool SendSequence::advance()
{
    if (!m_result.sent) {
        m_errors(u"%1: %2: %3"_s.arg(m_steps[m_next].label, escapeControlCharacters(m_result.host),
            QString::fromStdString(socketErrorDescription(m_result.errorCode))));
        finish(ExitCode::SendFailed);
        return false;
    }
    if (m_next == 0 && awaitAnswer())
        return false;
    return goOn();
}

bool SendSequence::goOn()
{
    if (++m_next == m_steps.size()) {
        finish(ExitCode::Sent);
        return false;
    }
    if (m_delayMs > 0) {
        pause();
        return false;
    }
    return true;
}

void SendSequence::pause()
{
    m_sinceSent.start();
    m_continue.start(m_delayMs);
}

// The pause is over only when the monotonic clock says so: a timer that
// fired early waits out the rest.
void SendSequence::onPauseOver()
{
    if (m_delayMs > 0) {
        const qint64 leftNs = qint64(m_delayMs) * 1'000'000 - m_sinceSent.nsecsElapsed();
        if (leftNs > 0) {
            m_continue.start(int((leftNs + 999'999) / 1'000'000));
            return;
        }
    }
    sendNext();
}

// The first connection was handed to a reader before its result came;
// false when there was nothing to read.
bool SendSequence::awaitAnswer()
{
    m_sender.setReadsAnswers(false);
    if (m_sender.answerReaders().count() == 0)
        return false;
    m_awaitingAnswer = true;
    m_answerWait.start();
    return true;
}

void SendSequence::onAnswered(TvAnswer answer)
{
    if (!m_awaitingAnswer)
        return;
    switch (answer) {
    case TvAnswer::Asking:
        if (!m_toldAsking)
            m_errors(u"answer the question on the TV at %1"_s.arg(
                escapeControlCharacters(m_result.host)));
        m_toldAsking = true;
        m_answerWait.stop(); // the reader gives the final answer its own time
        return;
    case TvAnswer::Refused:
        m_awaitingAnswer = false;
        m_answerWait.stop();
        m_errors(u"the TV at %1 refused this PC"_s.arg(escapeControlCharacters(m_result.host)));
        finish(ExitCode::Refused);
        return;
    case TvAnswer::Allowed:
        stopAwaitingAndGoOn();
        return;
    }
}

// The reader is done without a final answer: the TV closed, or the time
// was up.
void SendSequence::onAnswerReaderClosed()
{
    if (!m_awaitingAnswer)
        return;
    if (m_toldAsking) {
        m_awaitingAnswer = false;
        m_errors(u"nobody answered the question on the TV at %1"_s.arg(
            escapeControlCharacters(m_result.host)));
        finish(ExitCode::SendFailed);
        return;
    }
    stopAwaitingAndGoOn();
}

// From the event loop, never inside a reader's or the sender's call.
void SendSequence::stopAwaitingAndGoOn()
{
    if (!m_awaitingAnswer)
        return;
    m_awaitingAnswer = false;
    m_answerWait.stop();
    if (goOn())
        m_continue.start(0);
}

void SendSequence::onPacketDone(const PacketResult &result)
{
    m_result = result;
    m_answered = true;
    // From the event loop: never start the next send inside the sender's call.
    if (!m_insideSend && advance())
        m_continue.start(0);
}

void SendSequence::finish(int exitCode)
{
    m_finished = true;
    m_exitCode = exitCode;
    Q_EMIT finished(exitCode);
}
