/*
 * Runs a poll() loop that carries out the socket steps a SendEvents machine asks for and reports
 * each result back to it, stamped with the current time. run() alternates between draining every
 * queued step and waiting on the open descriptors and the machine's next timer. Each tracked entry
 * pairs a connection id with a descriptor and a state, and the state picks what poll() waits for:
 * a lookup's answer, a connect finishing, or an answer from the TV. Connected entries are not
 * polled; the machine drives them through SendLine, ShutdownWrite, Watch and Close steps.
 */
#include "send_poll_loop.h"

#include "background_lookup.h"
#include "socket_calls.h"
#include "target_plan.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

SendTime now()
{
    return SendClock::now();
}

} // namespace

SendPollLoop::SendPollLoop(SendEvents &machine)
    : m_machine(machine)
{
}

SendPollLoop::~SendPollLoop()
{
    // Descriptors still open when the loop ends are closed here; Close steps and finished lookups
    // have already erased their entries.
    for (const Connection &connection : m_connections)
        ::close(connection.fd);
}

void SendPollLoop::run(const std::function<bool()> &done)
{
    // Steps are drained before done() is asked, so it sees the machine's latest state; wait()
    // returns false when nothing is left to wait for or poll() fails.
    for (;;) {
        drain();
        if (done() || !wait())
            return;
    }
}

void SendPollLoop::drain()
{
    // Executing a step can call back into the machine and queue further steps, so this runs until
    // nextStep() gives nothing.
    while (const auto step = m_machine.nextStep())
        execute(*step);
}

void SendPollLoop::execute(const SendStep &step)
{
    if (const auto *lookUpStep = std::get_if<SendDo::LookUp>(&step))
        lookUp(*lookUpStep);
    else if (const auto *connectStep = std::get_if<SendDo::Connect>(&step))
        connect(*connectStep);
    else if (const auto *line = std::get_if<SendDo::SendLine>(&step))
        sendLine(*line);
    else if (const auto *shutdown = std::get_if<SendDo::ShutdownWrite>(&step))
        shutdownWrite(shutdown->id);
    else if (const auto *watch = std::get_if<SendDo::Watch>(&step)) {
        if (Connection *connection = find(watch->id))
            connection->state = State::Watched;
    } else if (const auto *closeStep = std::get_if<SendDo::Close>(&step))
        close(*closeStep);
    // Reports: a command-line run learns its results from the sequence.
}

void SendPollLoop::lookUp(const SendDo::LookUp &step)
{
    // An unusable host or a port holding a control character fails with NoAddressError, and a
    // dotted quad goes to lookedUp() at once; only a host name needs a background resolver.
    const TargetPlan plan = planTarget(step.host, step.port);
    switch (plan.kind) {
    case TargetPlan::Kind::NoAddress:
        m_machine.connectFailed(step.id, NoAddressError, now());
        return;
    case TargetPlan::Kind::BadPort:
    case TargetPlan::Kind::Service: // never planned here: looked up at once
        m_machine.portNotFound(step.id, now());
        return;
    case TargetPlan::Kind::Address:
        m_machine.lookedUp(step.id, plan.address, plan.port, now());
        return;
    case TargetPlan::Kind::Name:
        startNameLookup(step.id, step.host, plan.port);
        return;
    }
}

void SendPollLoop::startNameLookup(ConnectionId id, const std::string &host, std::uint16_t port)
{
    // The resolver runs off this thread; its descriptor turns readable when the answer is ready,
    // and the entry keeps the port to pass on with it.
    const int fd = startBackgroundLookup([host] { return lookUpIpv4Address(host); });
    if (fd < 0) {
        m_machine.connectFailed(id, NameLookupFailedError, now()); // no thread for it
        return;
    }
    m_connections.push_back({id, State::LookingUp, fd, port});
}

void SendPollLoop::connect(const SendDo::Connect &step)
{
    const ConnectStart start
        = startConnect(step.address, step.port, step.line, SendDo::SendLine::LineEnd);
    if (start.fd < 0) {
        m_machine.connectFailed(step.id, start.errorCode, now());
        return;
    }
    // The entry is added before onConnectReady(), which finds it by id; start.over means the
    // attempt already ended, so its result is reported without waiting for poll().
    m_connections.push_back({step.id, State::Connecting, start.fd, 0});
    if (start.over)
        onConnectReady(step.id, start.errorCode, start.lineSent);
}

void SendPollLoop::onConnectReady(ConnectionId id, int socketError, bool lineSent)
{
    if (socketError != 0) {
        m_machine.connectFailed(id, socketError, now());
        return;
    }
    Connection *connection = find(id);
    connection->state = State::Connected;
    // Kept so that sendLineOnce() knows whether the line already went out with the connect.
    connection->lineSent = lineSent;
    m_machine.connected(id, now());
}

void SendPollLoop::sendLine(const SendDo::SendLine &step)
{
    // A step naming a connection that is already gone is dropped.
    if (Connection *connection = find(step.id))
        m_machine.sent(step.id,
            sendLineOnce(
                connection->fd, connection->lineSent, step.line, SendDo::SendLine::LineEnd),
            now());
}

void SendPollLoop::shutdownWrite(ConnectionId id)
{
    if (const Connection *connection = find(id))
        m_machine.shutDown(id, ::shutdownWrite(connection->fd), now());
}

void SendPollLoop::close(const SendDo::Close &step)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [&](const Connection &connection) { return connection.id == step.id; });
    if (found == m_connections.end())
        return;
    if (step.shutdownFirst)
        ::shutdown(found->fd, SHUT_RDWR);
    ::close(found->fd);
    m_connections.erase(found);
}

bool SendPollLoop::wait()
{
    // At most 16 descriptors are polled per wait; any others wait for a later turn.
    std::array<pollfd, 16> watched {};
    std::array<ConnectionId, 16> ids {};
    nfds_t count = 0;
    for (const Connection &connection : m_connections) {
        if (count == watched.size())
            break;
        // A connect in progress signals completion by becoming writable; lookup and answer
        // descriptors by becoming readable.
        const short events = connection.state == State::Connecting ? POLLOUT : POLLIN;
        if (connection.state == State::Connected)
            continue;
        watched[count] = {connection.fd, events, 0};
        ids[count++] = connection.id;
    }
    const std::optional<SendTime> wake = m_machine.nextWake();
    // With nothing to watch and no timer, poll() would block forever, so the loop ends.
    if (count == 0 && !wake)
        return false;
    int timeoutMs = -1;
    if (wake) {
        // Rounded up: a wait must never end before its time.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now());
        // A wake 2.3 ms ahead gives 3 ms; one already past gives 0, so poll() returns at once;
        // waits are capped at one hour.
        timeoutMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
            left.count(), 0, std::chrono::milliseconds::rep {60 * 60 * 1000}));
    }
    const int ready = ::poll(watched.data(), count, timeoutMs);
    // A signal interrupting poll() counts as an ordinary wake.
    if (ready < 0 && errno != EINTR)
        return false;
    for (nfds_t i = 0; ready > 0 && i < count; ++i) {
        if (watched[i].revents != 0) {
            onReady(ids[i]);
            drain(); // before the next: a connection it names may be gone
        }
    }
    // Called on every turn, timeout or not, so timers that fell due while descriptors were handled
    // still fire.
    m_machine.wake(now());
    return true;
}

void SendPollLoop::onReady(ConnectionId id)
{
    Connection *connection = find(id);
    if (!connection)
        return;
    switch (connection->state) {
    case State::LookingUp:
        onLookedUp(id);
        return;
    case State::Connecting:
        connection->state = State::Connected;
        onConnectReady(id, connectError(connection->fd));
        return;
    case State::Watched:
        readAnswer(id, connection->fd);
        return;
    case State::Connected:
        return;
    }
}

void SendPollLoop::onLookedUp(ConnectionId id)
{
    Connection *connection = find(id);
    // The descriptor is closed and the entry erased before the machine hears the result, since
    // lookedUp() may queue a Connect for the same id.
    const LookupResult address = readLookupAnswer(connection->fd);
    const std::uint16_t port = connection->port;
    ::close(connection->fd);
    m_connections.erase(m_connections.begin() + (connection - m_connections.data()));
    if (address.number)
        m_machine.lookedUp(id, *address.number, port, now());
    else
        m_machine.connectFailed(id, address.errorCode, now());
}

void SendPollLoop::readAnswer(ConnectionId id, int fd)
{
    // Never more than the reader takes: the rest of a flood stays unread.
    std::array<char, 4096> buffer;
    // The machine's room caps the read: with room for 100 bytes, at most 100 are read although the
    // buffer holds 4096.
    const std::size_t room = std::min(buffer.size(), m_machine.answerRoom(id));
    const AnswerPiece piece = ::readAnswer(fd, buffer.data(), room);
    m_machine.answerArrived(id, std::string_view(buffer.data(), piece.size), piece.ended, now());
}

SendPollLoop::Connection *SendPollLoop::find(ConnectionId id)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [id](const Connection &connection) { return connection.id == id; });
    // The pointer stays valid only until m_connections next changes.
    return found == m_connections.end() ? nullptr : &*found;
}
