#include "poll_search.h"

#include "search_sockets.h"
#include "tcp_connect.h"

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using SearchStep::Job;

// A fetch reads this much per wake-up; the description's limits end it.
constexpr std::size_t ReadBufferSize = 16 * 1024;

// The machine's requests carried out on non-blocking sockets. What is known
// at once (a connect refused on the spot) is handed back after the batch
// of requests that caused it, so the machine never hears of a job inside
// the request that starts it.
class PollSearch {
public:
    explicit PollSearch(SearchTimes times)
        : m_machine(times)
    {
    }
    ~PollSearch() { closeAll(); }
    PollSearch(const PollSearch &) = delete;
    PollSearch &operator=(const PollSearch &) = delete;

    std::vector<SearchHit> run(std::uint16_t port, std::chrono::milliseconds limit,
        const std::vector<InterfaceAddress> &interfaces);

private:
    struct Connection {
        int fd = -1;
        bool fetch = false;
        bool sent = false; // the fetch's request went out: its answer is read
        std::string request;
    };
    // What a pollfd stands for: a search socket (by its interface) or a job.
    struct Watched {
        std::optional<Ipv4> searchSocket;
        Job job = 0;
    };

    void carryOut();
    void execute(const SearchAction &action);
    void sendSearch(const SearchStep::SendSearch &send);
    void connect(Job job, Ipv4 address, std::uint16_t port, bool fetch, std::string request);
    void closeJob(Job job);
    void closeAll();
    void waitForEvents();
    void onReadableSearchSocket(Ipv4 interfaceAddress, int fd);
    void onJobReady(Job job);
    void onConnected(Job job, Connection &connection);
    void onFetchReadable(Job job, Connection &connection);

    SearchMachine m_machine;
    std::map<Ipv4, int> m_searchSockets; // -1: it could not be opened
    std::map<Job, Connection> m_connections;
    std::vector<std::function<void()>> m_later;
    std::optional<std::vector<SearchHit>> m_result;
};

std::vector<SearchHit> PollSearch::run(std::uint16_t port, std::chrono::milliseconds limit,
    const std::vector<InterfaceAddress> &interfaces)
{
    m_machine.start(Clock::now(), port, interfaces, limit);
    // Bounded by the machine's limit: it always has a time to wake at.
    for (carryOut(); !m_result; carryOut())
        waitForEvents();
    return *m_result;
}

void PollSearch::carryOut()
{
    for (;;) {
        const std::vector<SearchAction> actions = m_machine.takeActions();
        for (const SearchAction &action : actions)
            execute(action);
        if (actions.empty() && m_later.empty())
            return;
        for (const std::function<void()> &event : std::exchange(m_later, {}))
            event();
    }
}

void PollSearch::execute(const SearchAction &action)
{
    if (const auto *send = std::get_if<SearchStep::SendSearch>(&action)) {
        sendSearch(*send);
    } else if (std::holds_alternative<SearchStep::StopListening>(action)) {
        for (auto &[address, fd] : m_searchSockets) {
            if (fd >= 0)
                ::close(std::exchange(fd, -1));
        }
    } else if (const auto *check = std::get_if<SearchStep::CheckPort>(&action)) {
        connect(check->job, check->address, check->port, false, {});
    } else if (const auto *fetch = std::get_if<SearchStep::FetchDescription>(&action)) {
        connect(fetch->job, fetch->url.host, fetch->url.port, true, fetch->request);
    } else if (const auto *close = std::get_if<SearchStep::Close>(&action)) {
        closeJob(close->job);
    } else if (const auto *finish = std::get_if<SearchStep::Finish>(&action)) {
        m_result = finish->tvs;
        closeAll();
    }
    // A TV found is only wanted at the end.
}

void PollSearch::sendSearch(const SearchStep::SendSearch &send)
{
    auto socket = m_searchSockets.find(send.interfaceAddress);
    if (socket == m_searchSockets.end())
        socket = m_searchSockets
                     .emplace(send.interfaceAddress, openSearchSocket(send.interfaceAddress))
                     .first;
    const bool wentOut = socket->second >= 0 && sendToSsdpGroup(socket->second, send.datagram);
    m_later.push_back([this, wentOut] { m_machine.searchSent(Clock::now(), wentOut); });
}

void PollSearch::connect(Job job, Ipv4 address, std::uint16_t port, bool fetch, std::string request)
{
    const int fd = startTcpConnect(address, port);
    if (fd >= 0) {
        m_connections.emplace(job, Connection {fd, fetch, false, std::move(request)});
    } else if (fetch) {
        m_later.push_back([this, job] { m_machine.descriptionEnded(Clock::now(), job); });
    } else {
        m_later.push_back([this, job] { m_machine.portChecked(Clock::now(), job, false); });
    }
}

void PollSearch::closeJob(Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end())
        return;
    ::close(found->second.fd);
    m_connections.erase(found);
}

void PollSearch::closeAll()
{
    for (auto &[address, fd] : m_searchSockets) {
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
    }
    for (const auto &[job, connection] : m_connections)
        ::close(connection.fd);
    m_connections.clear();
}

void PollSearch::waitForEvents()
{
    std::vector<pollfd> fds;
    std::vector<Watched> watched;
    for (const auto &[address, fd] : m_searchSockets) {
        if (fd >= 0) {
            fds.push_back({fd, POLLIN, 0});
            watched.push_back({address, 0});
        }
    }
    for (const auto &[job, connection] : m_connections) {
        fds.push_back({connection.fd, static_cast<short>(connection.sent ? POLLIN : POLLOUT), 0});
        watched.push_back({std::nullopt, job});
    }
    const auto wake = m_machine.wakeTime().value_or(Clock::now());
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
    const int timeoutMs = static_cast<int>(std::max<std::int64_t>(wait.count(), 0));
    // A failed wait (a signal) only wakes the machine: its times still run out.
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0)
        fds.clear();
    // Each event is carried out before the next: it may close or finish.
    for (std::size_t i = 0; i < fds.size() && !m_result; ++i) {
        if (fds[i].revents == 0)
            continue;
        if (watched[i].searchSocket)
            onReadableSearchSocket(*watched[i].searchSocket, fds[i].fd);
        else
            onJobReady(watched[i].job);
        carryOut();
    }
    if (!m_result)
        m_machine.timePassed(Clock::now());
}

void PollSearch::onReadableSearchSocket(Ipv4 interfaceAddress, int fd)
{
    char buffer[DatagramBufferSize];
    for (int i = 0; i < DatagramsPerWakeUp && m_searchSockets[interfaceAddress] == fd; ++i) {
        const std::optional<ReceivedDatagram> datagram = receiveDatagram(fd, buffer);
        if (!datagram)
            return;
        if (datagram->sender != 0)
            m_machine.datagramArrived(Clock::now(), datagram->sender, datagram->bytes);
    }
}

void PollSearch::onJobReady(Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end())
        return; // closed by an event before it
    if (found->second.sent)
        onFetchReadable(job, found->second);
    else
        onConnected(job, found->second);
}

void PollSearch::onConnected(Job job, Connection &connection)
{
    const bool open = connectOutcome(connection.fd) == 0;
    if (!connection.fetch) {
        // Closed at once, without a byte.
        closeJob(job);
        m_machine.portChecked(Clock::now(), job, open);
        return;
    }
    // A few dozen bytes: a fresh connection's buffer takes them in one go.
    const ssize_t sent = open
        ? ::send(connection.fd, connection.request.data(), connection.request.size(), MSG_NOSIGNAL)
        : -1;
    if (sent < 0 || static_cast<std::size_t>(sent) != connection.request.size()) {
        closeJob(job);
        m_machine.descriptionEnded(Clock::now(), job);
        return;
    }
    connection.sent = true;
}

void PollSearch::onFetchReadable(Job job, Connection &connection)
{
    char buffer[ReadBufferSize];
    const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return; // more later
    if (got > 0) {
        m_machine.descriptionArrived(
            Clock::now(), job, std::string_view(buffer, static_cast<std::size_t>(got)));
        return;
    }
    // The end of the answer, or a broken connection.
    closeJob(job);
    m_machine.descriptionEnded(Clock::now(), job);
}

} // namespace

std::vector<SearchHit> runPollSearch(std::uint16_t port, std::chrono::milliseconds limit,
    const std::vector<InterfaceAddress> &interfaces, SearchTimes times)
{
    return PollSearch(times).run(port, limit, interfaces);
}
