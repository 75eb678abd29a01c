#include "send_poll_loop.h"

#include "send_lookup.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

SendTime now()
{
    return SendClock::now();
}

// The connect's outcome once the socket is writable: 0 or an errno.
int pendingError(int fd)
{
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0)
        return errno;
    return socketError;
}

// What a lookup thread writes back: whether an address was found, then the
// address in network byte order.
struct LookupAnswer {
    std::uint8_t found = 0;
    std::uint32_t address = 0;
};

} // namespace

SendPollLoop::SendPollLoop(SendEvents &machine)
    : m_machine(machine)
{
}

SendPollLoop::~SendPollLoop()
{
    for (const Connection &connection : m_connections)
        ::close(connection.fd);
}

void SendPollLoop::run(const std::function<bool()> &done)
{
    for (;;) {
        drain();
        if (done() || !wait())
            return;
    }
}

void SendPollLoop::drain()
{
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
    const TargetPlan plan = planTarget(step.host, step.port);
    switch (plan.kind) {
    case TargetPlan::Kind::NoAddress:
        m_machine.connectFailed(step.id, NoAddressError, now());
        return;
    case TargetPlan::Kind::BadPort:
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
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        m_machine.connectFailed(id, NoAddressError, now());
        return;
    }
    try {
        // The thread owns its end; the loop's end closing tells it nobody
        // listens any more, and its answer is dropped.
        std::thread([host, writer = ends[1]] {
            const std::optional<std::uint32_t> address = lookUpIpv4Address(host);
            const LookupAnswer answer {
                address ? std::uint8_t(1) : std::uint8_t(0), address.value_or(0)};
            ::send(writer, &answer, sizeof answer, MSG_NOSIGNAL);
            ::close(writer);
        }).detach();
    } catch (const std::system_error &) {
        ::close(ends[0]);
        ::close(ends[1]);
        m_machine.connectFailed(id, NoAddressError, now()); // no thread: the lookup finds nothing
        return;
    }
    m_connections.push_back({id, State::LookingUp, ends[0], port});
}

void SendPollLoop::connect(const SendDo::Connect &step)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_machine.connectFailed(step.id, errno, now());
        return;
    }
    m_connections.push_back({step.id, State::Connecting, fd, 0});
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(step.port);
    peer.sin_addr.s_addr = step.address;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0) {
        onConnectReady(step.id, 0);
        return;
    }
    if (errno != EINPROGRESS) {
        onConnectReady(step.id, errno);
        return;
    }
    // On loopback or a fast LAN the handshake is often over already: one
    // look now saves a trip through the loop.
    pollfd ready {fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) == 1)
        onConnectReady(step.id, ready.revents == POLLOUT ? 0 : pendingError(fd));
}

void SendPollLoop::onConnectReady(ConnectionId id, int socketError)
{
    if (socketError != 0) {
        m_machine.connectFailed(id, socketError, now());
        return;
    }
    find(id)->state = State::Connected;
    m_machine.connected(id, now());
}

void SendPollLoop::sendLine(const SendDo::SendLine &step)
{
    const Connection *connection = find(step.id);
    if (!connection)
        return;
    // Both pieces in one call, as one line, without copying them together.
    iovec pieces[2] = {
        {const_cast<char *>(step.line.data()), step.line.size()},
        {const_cast<char *>(SendDo::SendLine::LineEnd.data()), SendDo::SendLine::LineEnd.size()},
    };
    msghdr message {};
    message.msg_iov = pieces;
    message.msg_iovlen = 2;
    // MSG_NOSIGNAL: a TV that hung up must not kill the program with SIGPIPE.
    const bool failed = ::sendmsg(connection->fd, &message, MSG_NOSIGNAL) < 0;
    m_machine.sent(step.id, failed ? errno : 0, now());
}

void SendPollLoop::shutdownWrite(ConnectionId id)
{
    const Connection *connection = find(id);
    if (!connection)
        return;
    // The TV sees the packet end just as when the whole socket is shut down.
    const bool failed = ::shutdown(connection->fd, SHUT_WR) != 0;
    m_machine.shutDown(id, failed ? errno : 0, now());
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
    std::array<pollfd, 16> watched {};
    std::array<ConnectionId, 16> ids {};
    nfds_t count = 0;
    for (const Connection &connection : m_connections) {
        if (count == watched.size())
            break;
        const short events = connection.state == State::Connecting ? POLLOUT : POLLIN;
        if (connection.state == State::Connected)
            continue;
        watched[count] = {connection.fd, events, 0};
        ids[count++] = connection.id;
    }
    const std::optional<SendTime> wake = m_machine.nextWake();
    if (count == 0 && !wake)
        return false;
    int timeoutMs = -1;
    if (wake) {
        // Rounded up: a wait must never end before its time.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now());
        timeoutMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
            left.count(), 0, std::chrono::milliseconds::rep {60 * 60 * 1000}));
    }
    const int ready = ::poll(watched.data(), count, timeoutMs);
    if (ready < 0 && errno != EINTR)
        return false;
    for (nfds_t i = 0; ready > 0 && i < count; ++i) {
        if (watched[i].revents != 0) {
            onReady(ids[i]);
            drain(); // before the next: a connection it names may be gone
        }
    }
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
        onConnectReady(id, pendingError(connection->fd));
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
    LookupAnswer answer;
    const ssize_t count = ::recv(connection->fd, &answer, sizeof answer, 0);
    const std::uint16_t port = connection->port;
    ::close(connection->fd);
    m_connections.erase(m_connections.begin() + (connection - m_connections.data()));
    if (count == static_cast<ssize_t>(sizeof answer) && answer.found == 1)
        m_machine.lookedUp(id, answer.address, port, now());
    else
        m_machine.connectFailed(id, NoAddressError, now());
}

void SendPollLoop::readAnswer(ConnectionId id, int fd)
{
    // Never more than the reader takes: the rest of a flood stays unread.
    std::array<char, 4096> buffer;
    const std::size_t room = std::min(buffer.size(), m_machine.answerRoom(id));
    std::size_t taken = 0;
    bool ended = false;
    while (taken < room) {
        const ssize_t count = ::recv(fd, buffer.data() + taken, room - taken, 0);
        if (count < 0) {
            // A reset connection has nothing more to say.
            ended = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            break;
        }
        if (count == 0) {
            ended = true;
            break;
        }
        taken += static_cast<std::size_t>(count);
    }
    m_machine.answerArrived(id, std::string_view(buffer.data(), taken), ended, now());
}

SendPollLoop::Connection *SendPollLoop::find(ConnectionId id)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [id](const Connection &connection) { return connection.id == id; });
    return found == m_connections.end() ? nullptr : &*found;
}
