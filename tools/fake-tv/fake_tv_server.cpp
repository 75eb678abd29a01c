#include "fake_tv_server.h"

#include "escaping.h"
#include "packet_decoder.h"
#include "report_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace faketv {
namespace {

// Stands for the listening socket in the watch list; connections count from 1.
constexpr std::uint64_t ListeningId = 0;
constexpr std::size_t ReadChunk = 16 * 1024;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The messages the tool has always printed for these, whatever libc says.
std::string bindError(int error)
{
    switch (error) {
    case EADDRINUSE:
        return "The bound address is already in use";
    case EACCES:
        return "The address is protected";
    case EADDRNOTAVAIL:
        return "The address is not available";
    case EINVAL:
        return "Unsupported socket operation";
    default:
        return std::strerror(error);
    }
}

} // namespace

FakeTvServer::FakeTvServer(
    LineWriter writeLine, AnswerMode mode, std::chrono::milliseconds questionDelay)
    : m_writeLine(std::move(writeLine))
    , m_answerMode(mode)
    , m_questionDelay(questionDelay)
{
}

FakeTvServer::~FakeTvServer()
{
    closeFd(m_listenFd);
    for (Connection &connection : m_connections)
        closeFd(connection.fd);
    for (LaterAnswer &answer : m_laterAnswers)
        closeFd(answer.fd);
}

bool FakeTvServer::listen(const SocketAddress &address)
{
    m_listenFd = ::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // An IPv6 address means IPv6 only, never the IPv4 side of a dual socket.
    const bool ok = m_listenFd >= 0
        && ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0
        && (address.isIpv4()
            || ::setsockopt(m_listenFd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) == 0)
        && ::bind(m_listenFd, address.data(), address.size()) == 0
        && ::listen(m_listenFd, Backlog) == 0;
    const std::optional<SocketAddress> bound
        = ok ? SocketAddress::ofSocket(m_listenFd) : std::nullopt;
    if (!bound) {
        m_error = bindError(errno);
        closeFd(m_listenFd);
        return false;
    }
    m_address = *bound;
    return true;
}

void FakeTvServer::watch(std::vector<pollfd> &fds)
{
    m_watched.clear();
    if (m_listenFd >= 0 && !m_acceptPaused && m_connections.size() <= MaxWaitingConnections) {
        fds.push_back({m_listenFd, POLLIN, 0});
        m_watched.push_back(ListeningId);
    }
    // One that sent too much while waiting is not read further; its turn
    // reports it.
    for (const Connection &connection : m_connections) {
        if (connection.fd >= 0 && connection.received.size() <= MaxConnectionBytes) {
            fds.push_back({connection.fd, POLLIN, 0});
            m_watched.push_back(connection.id);
        }
    }
}

void FakeTvServer::handle(std::span<const pollfd> fds, Clock::time_point now)
{
    bool listenReady = false;
    for (std::size_t i = 0; i < fds.size() && i < m_watched.size(); ++i) {
        if (fds[i].revents == 0)
            continue;
        if (m_watched[i] == ListeningId) {
            listenReady = true;
            continue;
        }
        Connection *connection = findConnection(m_watched[i]);
        if (!connection || connection->fd < 0)
            continue;
        readFrom(*connection);
        if (connection == &m_connections.front())
            settle(now);
    }
    // Accepted after the reads, so no descriptor number in fds is reused yet.
    if (listenReady)
        acceptWaiting(now);
    fireTimers(now);
}

std::optional<FakeTvServer::Clock::time_point> FakeTvServer::nextDeadline() const
{
    std::optional<Clock::time_point> next = m_deadline;
    for (const LaterAnswer &answer : m_laterAnswers) {
        if (!next || answer.due < *next)
            next = answer.due;
    }
    return next;
}

FakeTvServer::Connection *FakeTvServer::findConnection(std::uint64_t id)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
        [id](const Connection &c) { return c.id == id; });
    return it == m_connections.end() ? nullptr : &*it;
}

void FakeTvServer::acceptWaiting(Clock::time_point now)
{
    while (m_connections.size() <= MaxWaitingConnections) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            m_connections.push_back({++m_lastId, fd, {}, {}});
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // Out of descriptors or memory: wait until a connection is done.
        m_acceptPaused = errno != EAGAIN && errno != EWOULDBLOCK;
        break;
    }
    settle(now);
}

// Takes what one read gives, like one wake-up of an event loop: the answer
// goes out before the close that may follow is seen. A reset counts as the
// PC's close; what it sent is judged all the same.
void FakeTvServer::readFrom(Connection &connection)
{
    char buffer[ReadChunk];
    const ssize_t count = ::read(connection.fd, buffer, sizeof buffer);
    if (count > 0) {
        connection.received.append(buffer, static_cast<std::size_t>(count));
        return;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count < 0 && errno != ECONNRESET)
        connection.error = std::strerror(errno);
    closeFd(connection.fd);
}

// Judges the front connection, and each next one that is already complete.
void FakeTvServer::settle(Clock::time_point now)
{
    while (!m_connections.empty()) {
        if (!m_deadline) {
            m_deadline = now + ConnectionTimeout;
            m_answeredCurrent = false;
        }
        if (!judgeCurrent(now))
            return;
    }
}

// Answers once bytes arrived; once the PC has closed, the connection is
// judged. Returns whether it is finished.
bool FakeTvServer::judgeCurrent(Clock::time_point now)
{
    const Connection &current = m_connections.front();
    if (!m_answeredCurrent && !current.received.empty())
        answerCurrent(now);
    if (current.received.size() > MaxConnectionBytes) {
        finish("error: connection sent more than " + std::to_string(MaxConnectionBytes) + " bytes");
        return true;
    }
    if (!current.error.empty()) {
        finish("error: connection failed after " + std::to_string(current.received.size())
            + " bytes: " + escapeNonPrintable(current.error));
        return true;
    }
    if (current.fd >= 0)
        return false;
    finish(reportLine(decodeConnection(current.received)));
    return true;
}

void FakeTvServer::answerCurrent(Clock::time_point now)
{
    m_answeredCurrent = true;
    const AnswerPlan plan = answerPlan(m_answerMode, m_questionAnswered);
    Connection &current = m_connections.front();
    if (current.fd < 0)
        return; // the PC closed before the connection's turn came
    // A few dozen bytes into an empty socket buffer: one send takes them.
    if (!plan.now.empty()
        && ::send(current.fd, plan.now.data(), plan.now.size(), MSG_NOSIGNAL) < 0) {
        if (errno != EPIPE && errno != ECONNRESET)
            current.error = std::strerror(errno);
        closeFd(current.fd);
        return;
    }
    if (plan.later.empty())
        return;
    const int fd = ::fcntl(current.fd, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0)
        m_laterAnswers.push_back({now + m_questionDelay, fd, plan.later});
}

void FakeTvServer::finish(const std::string &line)
{
    m_deadline.reset();
    m_writeLine(line);
    closeFd(m_connections.front().fd);
    m_connections.pop_front();
    m_acceptPaused = false;
}

void FakeTvServer::fireTimers(Clock::time_point now)
{
    for (auto it = m_laterAnswers.begin(); it != m_laterAnswers.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        m_questionAnswered = true;
        // The PC may have given up on the answer: no SIGPIPE then.
        ::send(it->fd, it->bytes.data(), it->bytes.size(), MSG_NOSIGNAL);
        closeFd(it->fd);
        it = m_laterAnswers.erase(it);
    }
    if (m_deadline && *m_deadline <= now) {
        finish("error: connection still open after " + std::to_string(ConnectionTimeout.count())
            + " ms (" + std::to_string(m_connections.front().received.size()) + " bytes received)");
        settle(now);
    }
}

} // namespace faketv
