/*
 * Wraps a sending machine and drives a list of packets through it. start() sends the first;
 * nextStep() passes each machine step on while acting on the reports that matter to the run. A
 * PacketDone moves on at once, after a pause that wake() ends, or, after the first packet, once
 * the TV answers or AnswerWait runs out. Every runner event is forwarded unchanged, and nextWake()
 * merges the machine's time with the sequence's two deadlines. finish() records the exit code and
 * clears both deadlines, after which reports are no longer acted on.
 */
#include "send_sequence.h"

#include "send_arguments.h"
#include "send_words.h"

#include <algorithm>
#include <utility>

SendSequence::SendSequence(SendMachine &machine, std::vector<Step> steps,
    std::chrono::milliseconds delay, ErrorSink errors)
    : m_machine(machine)
    , m_steps(std::move(steps))
    , m_delay(delay)
    , m_errors(std::move(errors))
{
}

void SendSequence::start(SendTime now)
{
    // No steps: the run ends as sent without waking the machine or sending anything.
    if (m_steps.empty()) {
        finish(ExitCode::Sent);
        return;
    }
    m_machine.wake(now);
    sendNext();
}

void SendSequence::sendNext()
{
    // Each step goes once: its packet is handed over, not copied.
    m_machine.sendPacket(std::move(m_steps[m_next].packet), m_machine.now());
}

std::optional<SendStep> SendSequence::nextStep()
{
    // Steps still go to the runner after finish(); only the sequence stops acting on their
    // reports.
    std::optional<SendStep> step = m_machine.nextStep();
    if (step && !m_finished)
        onReport(*step);
    return step;
}

void SendSequence::onReport(const SendStep &step)
{
    if (const auto *done = std::get_if<SendReport::PacketDone>(&step))
        onPacketDone(*done);
    else if (const auto *portError = std::get_if<SendReport::PortError>(&step))
        onPortError(*portError);
    else if (const auto *answer = std::get_if<SendReport::Answer>(&step))
        onAnswered(answer->answer);
    else if (std::holds_alternative<SendReport::ReaderClosed>(step))
        onAnswerReaderClosed();
}

void SendSequence::onPacketDone(const SendReport::PacketDone &result)
{
    // Kept so that advance() and the answer messages can name the host and error of the packet
    // just done.
    m_result = result;
    if (advance())
        sendNext();
}

void SendSequence::onPortError(const SendReport::PortError &error)
{
    m_errors(label() + ": '" + error.portText + "' is not a valid port number or service name");
    finish(ExitCode::SendFailed);
}

// After a packet's result: true when the next packet may go at once.
bool SendSequence::advance()
{
    // A failed packet ends the run with one line naming its step, e.g. "KEY_MUTE: host: error"; no
    // later step is sent.
    if (!m_result.sent) {
        m_errors(label() + ": " + hostForMessage(m_result.host) + ": "
            + errorForMessage(m_result.errorCode));
        finish(ExitCode::SendFailed);
        return false;
    }
    // Only after the first packet (m_next still 0) is an answer awaited; when awaitAnswer() finds
    // nothing to read, goOn() runs at once.
    if (m_next == 0 && awaitAnswer())
        return false;
    return goOn();
}

bool SendSequence::goOn()
{
    // With 3 steps, m_next becomes 3 after the third packet and the run finishes as sent.
    if (++m_next == m_steps.size()) {
        finish(ExitCode::Sent);
        return false;
    }
    // With a delay, wake() sends the next packet once m_pauseEnds has passed; returning false
    // keeps the caller from sending now.
    if (m_delay.count() > 0) {
        m_pauseEnds = m_machine.now() + m_delay;
        return false;
    }
    return true;
}

// The first connection is read since the packet went; false when there is
// nothing to read.
bool SendSequence::awaitAnswer()
{
    // When no reader is left, there is nothing to wait for and the run goes straight on.
    m_machine.setReadsAnswers(false);
    if (m_machine.readerCount() == 0)
        return false;
    m_awaitingAnswer = true;
    // A packet done at time t gives up waiting at t + 300 ms, unless the TV reports that it is
    // asking its user first.
    m_answerWaitEnds = m_machine.now() + AnswerWait;
    return true;
}

void SendSequence::onAnswered(TvAnswer answer)
{
    // Answers that arrive outside the wait, e.g. after finish() or once the wait ended, are
    // ignored.
    if (!m_awaitingAnswer)
        return;
    const std::string host = hostForMessage(m_result.host);
    switch (answer) {
    case TvAnswer::Asking:
        // The prompt is written once however many Asking answers arrive.
        if (!m_toldAsking)
            m_errors("answer the question on the TV at " + host);
        m_toldAsking = true;
        m_answerWaitEnds.reset(); // the reader gives the final answer its own time
        return;
    case TvAnswer::Refused:
        m_awaitingAnswer = false;
        m_answerWaitEnds.reset();
        m_errors("the TV at " + host + " refused this PC");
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
    // After an Asking answer, a closed reader means the question went unanswered and the run
    // fails; without one, the TV said nothing and the rest is sent.
    if (m_toldAsking) {
        m_awaitingAnswer = false;
        m_errors("nobody answered the question on the TV at " + hostForMessage(m_result.host));
        finish(ExitCode::SendFailed);
        return;
    }
    stopAwaitingAndGoOn();
}

void SendSequence::stopAwaitingAndGoOn()
{
    // Only the first of an Allowed answer, a closed reader and the deadline moves the run on; the
    // others find m_awaitingAnswer cleared, so m_next is not advanced twice.
    if (!m_awaitingAnswer)
        return;
    m_awaitingAnswer = false;
    m_answerWaitEnds.reset();
    if (goOn())
        sendNext();
}

void SendSequence::finish(int exitCode)
{
    // From here on wake() and nextStep() leave the run alone, and nextWake() reports only the
    // machine's own time.
    m_finished = true;
    m_exitCode = exitCode;
    m_pauseEnds.reset();
    m_answerWaitEnds.reset();
}

void SendSequence::wake(SendTime now)
{
    // The machine is woken even once the run has finished; only the sequence's own deadlines stop.
    m_machine.wake(now);
    if (m_finished)
        return;
    // Never before its time, however early the runner wakes.
    if (m_pauseEnds && *m_pauseEnds <= now) {
        m_pauseEnds.reset();
        sendNext();
    }
    if (m_answerWaitEnds && *m_answerWaitEnds <= now)
        stopAwaitingAndGoOn();
}

std::optional<SendTime> SendSequence::nextWake() const
{
    std::optional<SendTime> next = m_machine.nextWake();
    // The earliest of the three: a machine wake at t + 1 s and a pause ending at t + 200 ms give t
    // + 200 ms; nothing when none is set.
    for (const auto &own : {m_pauseEnds, m_answerWaitEnds}) {
        if (own && (!next || *own < *next))
            next = own;
    }
    return next;
}

void SendSequence::lookedUp(
    ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now)
{
    // Runner events pass through unchanged; the sequence learns their outcome only from the
    // reports nextStep() hands on.
    m_machine.lookedUp(id, address, port, now);
}

void SendSequence::connectFailed(ConnectionId id, int errorCode, SendTime now)
{
    m_machine.connectFailed(id, errorCode, now);
}

void SendSequence::portNotFound(ConnectionId id, SendTime now)
{
    m_machine.portNotFound(id, now);
}

void SendSequence::connected(ConnectionId id, SendTime now)
{
    m_machine.connected(id, now);
}

void SendSequence::sent(ConnectionId id, int errorCode, SendTime now)
{
    m_machine.sent(id, errorCode, now);
}

void SendSequence::shutDown(ConnectionId id, int errorCode, SendTime now)
{
    m_machine.shutDown(id, errorCode, now);
}

void SendSequence::answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now)
{
    m_machine.answerArrived(id, bytes, ended, now);
}
