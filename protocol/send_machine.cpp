/*
 * Drives one packet at a time through name lookup, connect, send and write shutdown without doing
 * any I/O itself: each event call takes the current time and an id, and queues SendDo actions and
 * SendReport reports in m_steps, which the caller drains in order with nextStep(). An attempt's
 * phase moves LookingUp, Connecting, Sending, ShuttingDown, and current() makes any event whose id
 * or phase does not match a no-op, so late events from a closed or withdrawn attempt are ignored.
 * Packets asked for while busy wait in m_held and start from completion paths; a failure drops
 * them. The caller must call wake() by the time nextWake() returns.
 */
#include "send_machine.h"

#include <algorithm>

SendMachine::SendMachine(TargetSource targets)
    : m_targets(std::move(targets))
{
}

ConnectionId SendMachine::sendPacket(std::string packet, SendTime now)
{
    // Every entry point stores the time first, because start() and readAnswer() derive deadlines
    // from m_now.
    m_now = now;
    if (m_closed)
        return 0;
    // The id is taken even when hold() then refuses the packet, so ids skip numbers; a returned 0
    // means closed or refused.
    Held held {++m_lastId, std::move(packet)};
    if (isBusy() || !m_held.empty())
        return hold(std::move(held));
    // The not-sent count only restarts when a packet starts from idle.
    m_notSent = 0;
    const ConnectionId id = held.id;
    start(std::move(held));
    return id;
}

bool SendMachine::withdraw(ConnectionId id, SendTime now)
{
    m_now = now;
    const auto held = std::find_if(
        m_held.begin(), m_held.end(), [id](const Held &packet) { return packet.id == id; });
    if (held != m_held.end()) {
        m_held.erase(held);
        showActivity();
        return true;
    }
    if (!current(id, Phase::LookingUp) && !current(id, Phase::Connecting))
        return false;
    // Only an unconnected attempt can be withdrawn, so Close says not connected; no Outcome or
    // PacketDone is reported for it.
    m_steps.emplace_back(SendDo::Close {id, false});
    m_attempt.reset();
    showActivity();
    startNextHeld();
    return true;
}

void SendMachine::close()
{
    m_closed = true;
    m_held.clear();
}

ConnectionId SendMachine::hold(Held packet)
{
    ConnectionId id = 0;
    if (m_held.size() < MaxHeld) {
        id = packet.id;
        m_held.push_back(std::move(packet));
    } else {
        ++m_notSent;
    }
    showActivity();
    return id;
}

void SendMachine::start(Held packet)
{
    AttemptTarget target = m_targets();
    const ConnectionId id = packet.id;
    // The deadline covers lookup and connect together: at time 1000 with a timeout of 3000, wake()
    // fails the attempt from time 4000 on.
    m_attempt = Attempt {id, std::move(packet.packet), target.host, target.port,
        m_now + target.connectTimeout, Phase::LookingUp, 0};
    m_steps.emplace_back(SendReport::Target {std::move(target)});
    showActivity();
    // LookUp is queued last, after the Target and Activity reports.
    m_steps.emplace_back(SendDo::LookUp {id, m_attempt->host, m_attempt->port});
}

// The attempt under way, when `id` names it and it waits for this event.
SendMachine::Attempt *SendMachine::current(ConnectionId id, Phase phase)
{
    if (!m_attempt || m_attempt->id != id || m_attempt->phase != phase)
        return nullptr;
    return &*m_attempt;
}

void SendMachine::lookedUp(ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now)
{
    m_now = now;
    if (Attempt *attempt = current(id, Phase::LookingUp)) {
        attempt->phase = Phase::Connecting;
        m_steps.emplace_back(SendDo::Connect {id, address, port, attempt->packet});
    }
}

void SendMachine::connectFailed(ConnectionId id, int errorCode, SendTime now)
{
    m_now = now;
    if (!current(id, Phase::LookingUp) && !current(id, Phase::Connecting))
        return;
    fail(errorCode);
    finish(false);
}

// Found only once the lookup ran: ends like a port text refused at once.
void SendMachine::portNotFound(ConnectionId id, SendTime now)
{
    m_now = now;
    if (!current(id, Phase::LookingUp))
        return;
    // Unlike connectFailed(), this reports no Outcome or PacketDone, only the port error after the
    // new activity.
    m_steps.emplace_back(SendDo::Close {id, false});
    std::string portText = std::move(m_attempt->port);
    m_attempt.reset();
    dropHeld();
    showActivity();
    m_steps.emplace_back(SendReport::PortError {std::move(portText)});
    startNextHeld();
}

void SendMachine::connected(ConnectionId id, SendTime now)
{
    m_now = now;
    if (Attempt *attempt = current(id, Phase::Connecting)) {
        attempt->phase = Phase::Sending;
        m_steps.emplace_back(SendReport::Connection {attempt->host, 0});
        m_steps.emplace_back(SendDo::SendLine {id, attempt->packet});
    }
}

void SendMachine::sent(ConnectionId id, int errorCode, SendTime now)
{
    m_now = now;
    if (!current(id, Phase::Sending))
        return;
    if (errorCode != 0)
        fail(errorCode);
    finish(errorCode == 0);
}

void SendMachine::shutDown(ConnectionId id, int errorCode, SendTime now)
{
    m_now = now;
    if (!current(id, Phase::ShuttingDown))
        return;
    // The line was already sent, so the packet still completes as sent; only its answer goes
    // unread and the connection is closed instead.
    if (errorCode != 0) {
        fail(errorCode);
        m_steps.emplace_back(SendDo::Close {id, false});
    } else {
        readAnswer(id);
    }
    complete(true);
}

// Only an attempt's first error is reported: what follows it is its echo,
// not a new failure.
void SendMachine::fail(int errorCode)
{
    if (m_attempt->firstError != 0)
        return;
    m_attempt->firstError = errorCode;
    m_steps.emplace_back(SendReport::Connection {m_attempt->host, errorCode});
}

void SendMachine::finish(bool sent)
{
    m_steps.emplace_back(SendReport::Outcome {sent});
    // Completion waits for shutDown(), which either watches the connection for an answer or closes
    // it.
    if (sent && m_readsAnswers) {
        m_attempt->phase = Phase::ShuttingDown;
        m_steps.emplace_back(SendDo::ShutdownWrite {m_attempt->id});
        return; // goes on in shutDown()
    }
    // Only the Sending phase has a connected socket; failures during lookup or connect close with
    // false.
    const bool connected = m_attempt->phase == Phase::Sending;
    m_steps.emplace_back(SendDo::Close {m_attempt->id, connected});
    complete(sent);
}

void SendMachine::complete(bool sent)
{
    if (!sent)
        dropHeld();
    // Reported before the reset because it reads the attempt's host and first error.
    m_steps.emplace_back(SendReport::PacketDone {sent, m_attempt->host, m_attempt->firstError});
    m_attempt.reset();
    showActivity();
    startNextHeld();
}

void SendMachine::readAnswer(ConnectionId id)
{
    const std::optional<ConnectionId> closedOldest = m_readers.start(id, m_now);
    // When the readers are full, the oldest one is closed before the new one is watched, and its
    // ReaderClosed comes after the Watch.
    if (closedOldest)
        m_steps.emplace_back(SendDo::Close {*closedOldest, false});
    m_steps.emplace_back(SendDo::Watch {id});
    if (closedOldest)
        m_steps.emplace_back(SendReport::ReaderClosed {});
}

void SendMachine::answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now)
{
    m_now = now;
    const AnswerReading::Heard heard = m_readers.feed(id, bytes, ended, now);
    if (heard.closed)
        m_steps.emplace_back(SendDo::Close {id, false});
    for (const TvAnswer answer : heard.told)
        m_steps.emplace_back(SendReport::Answer {answer});
    if (heard.closed)
        m_steps.emplace_back(SendReport::ReaderClosed {});
}

void SendMachine::wake(SendTime now)
{
    m_now = now;
    // Expired readers are closed before the attempt's own deadline is checked.
    for (const ConnectionId id : m_readers.expire(now)) {
        m_steps.emplace_back(SendDo::Close {id, false});
        m_steps.emplace_back(SendReport::ReaderClosed {});
    }
    const bool lookingUp = m_attempt && m_attempt->phase == Phase::LookingUp;
    const bool connecting = m_attempt && m_attempt->phase == Phase::Connecting;
    // Reaching the deadline exactly counts as running out.
    if ((lookingUp || connecting) && m_attempt->deadline <= now) {
        // Which of the two ran out of time: a resolver that never answers
        // is not a TV that never answers.
        fail(lookingUp ? NameLookupTimedOutError : ETIMEDOUT);
        finish(false); // its Close abandons the lookup or the connect
    }
}

std::optional<SendTime> SendMachine::nextWake() const
{
    std::optional<SendTime> next = m_readers.nextDeadline();
    // Sending and shutting down have no deadline of their own, so only the readers can set the
    // wake time then.
    if (m_attempt && (m_attempt->phase == Phase::LookingUp || m_attempt->phase == Phase::Connecting)
        && (!next || m_attempt->deadline < *next))
        next = m_attempt->deadline;
    return next;
}

std::optional<SendStep> SendMachine::nextStep()
{
    if (m_steps.empty())
        return std::nullopt;
    SendStep step = std::move(m_steps.front());
    m_steps.pop_front();
    return step;
}

void SendMachine::dropHeld()
{
    m_notSent += m_held.size();
    m_held.clear();
}

void SendMachine::showActivity()
{
    // A report is queued only when busy state, held count or not-sent count changed.
    const SendingActivity now {isBusy() || !m_held.empty(), m_held.size(), m_notSent};
    if (now == m_shownActivity)
        return;
    m_shownActivity = now;
    m_steps.emplace_back(SendReport::Activity {now});
}

void SendMachine::startNextHeld()
{
    if (isBusy() || m_closed || m_held.empty())
        return;
    Held packet = std::move(m_held.front());
    m_held.pop_front();
    start(std::move(packet));
}
