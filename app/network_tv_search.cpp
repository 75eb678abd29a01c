/*
 * Runs a SearchMachine on the GUI event loop. The machine hands out actions, and this class
 * carries them out with non-blocking sockets, each watched by its own notifier, plus one
 * single-shot timer for the machine's wake time. Outcomes known at once are queued in m_later and
 * fed back only after the current batch of actions, so the machine is not re-entered while its
 * actions run. Every start or cancel bumps m_run, and loops compare against it to stop work for a
 * search ended from inside a signal. TVs reported are kept by address, so finished() lists them
 * with the local address found at report time.
 */
#include "network_tv_search.h"

#include "network_interfaces.h"
#include "search_sockets.h"
#include "tcp_connect.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = SearchMachine::Clock;
using SearchStep::Job;

// A fetch reads this much per wake-up; the description's limits end it.
constexpr std::size_t ReadBufferSize = 16 * 1024;

FoundTv foundTv(const SearchHit &hit, std::uint16_t port)
{
    // The source address this PC would use to reach the TV on that port; empty when none is found.
    const std::optional<Ipv4> local = sourceAddressTo(hit.address, port);
    return {ipv4Text(hit.address), port, hit.names.name, hit.names.model,
        local ? ipv4Text(*local) : std::string()};
}

} // namespace

void NetworkTvSearch::DeleteLater::operator()(QSocketNotifier *notifier) const
{
    // Disabled first so it reports nothing more. It is deleted later because this can run inside
    // that notifier's own activated handler, as closeJob does from onConnected.
    notifier->setEnabled(false);
    notifier->deleteLater();
}

NetworkTvSearch::NetworkTvSearch(QObject *parent)
    : NetworkTvSearch(upIpv4Interfaces, SearchTimes {}, parent)
{
}

NetworkTvSearch::NetworkTvSearch(InterfaceSource interfaces, SearchTimes times, QObject *parent)
    : TvSearch(parent)
    , m_interfaceSource(std::move(interfaces))
    , m_times(times)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &NetworkTvSearch::onWake);
}

NetworkTvSearch::~NetworkTvSearch()
{
    closeAll();
}

void NetworkTvSearch::start(quint16 port, int timeoutMs)
{
    // Any earlier search is ended first; its bumped m_run stops its pending loops.
    cancel();
    m_port = port;
    m_machine.emplace(m_times);
    // A negative timeout counts as zero.
    m_machine->start(
        Clock::now(), port, m_interfaceSource(), std::chrono::milliseconds(std::max(timeoutMs, 0)));
    // Only the search goes out here: whatever it brings comes from the event loop.
    carryOut();
}

void NetworkTvSearch::cancel()
{
    closeAll();
    m_machine.reset();
}

void NetworkTvSearch::closeAll()
{
    // Tells any carryOut or onDatagrams loop further up the stack that its search is gone.
    ++m_run;
    m_wake.stop();
    for (auto &[address, socket] : m_searchSockets) {
        socket.notifier.reset(); // before the close: no watch on a number handed out again
        if (socket.fd >= 0)
            ::close(socket.fd);
    }
    m_searchSockets.clear();
    for (auto &[job, connection] : m_connections) {
        connection.socket.notifier.reset();
        ::close(connection.socket.fd);
    }
    m_connections.clear();
    // Queued outcomes belong to the old machine and must never reach a new one.
    m_later.clear();
    m_found.clear();
}

void NetworkTvSearch::carryOut()
{
    // Remembered so that a listener which cancels or restarts the search ends this loop.
    const std::uint64_t run = m_run;
    // Bounded: each round takes what the machine asked for, and the
    // outcomes known at once are only those of the jobs just started.
    for (;;) {
        const std::vector<SearchAction> actions = m_machine->takeActions();
        for (const SearchAction &action : actions) {
            // execute gives false after Finish, or when a tvFound listener ended the search.
            if (!execute(action) || run != m_run)
                return;
        }
        if (actions.empty() && m_later.empty())
            break;
        // Taken out first so that events queued while these run go into a fresh list. Feeding
        // outcomes back can bring new actions, so the loop goes round until both are empty.
        for (const std::function<void()> &event : std::exchange(m_later, {}))
            event();
    }
    if (const std::optional<SearchMachine::Time> wake = m_machine->wakeTime()) {
        // Rounded up so the timer never fires before the wake time; a time already past gives
        // zero.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
        m_wake.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds::zero()));
    }
}

bool NetworkTvSearch::execute(const SearchAction &action)
{
    if (const auto *send = std::get_if<SearchStep::SendSearch>(&action)) {
        sendSearch(*send);
    } else if (std::holds_alternative<SearchStep::StopListening>(action)) {
        // The entries stay with fd -1, so a later SendSearch for the same interface finds them and
        // reports a failed send rather than opening a socket again.
        for (auto &[address, socket] : m_searchSockets) {
            socket.notifier.reset();
            if (socket.fd >= 0)
                ::close(std::exchange(socket.fd, -1));
        }
    } else if (const auto *check = std::get_if<SearchStep::CheckPort>(&action)) {
        connectTo(check->job, check->address, check->port, false, {});
    } else if (const auto *fetch = std::get_if<SearchStep::FetchDescription>(&action)) {
        connectTo(fetch->job, fetch->url.host, fetch->url.port, true, fetch->request);
    } else if (const auto *close = std::get_if<SearchStep::Close>(&action)) {
        closeJob(close->job);
    } else if (const auto *report = std::get_if<SearchStep::ReportTv>(&action)) {
        const FoundTv tv = foundTv(report->tv, m_port);
        // emplace keeps the first report for an address if one comes twice.
        m_found.emplace(report->tv.address, tv);
        const std::uint64_t run = m_run;
        Q_EMIT tvFound(tv);
        // False when a listener cancelled or restarted the search during the signal.
        return run == m_run;
    } else if (const auto *finish = std::get_if<SearchStep::Finish>(&action)) {
        // In the machine's order, with the local addresses found at each report.
        QList<FoundTv> tvs;
        tvs.reserve(static_cast<qsizetype>(finish->tvs.size()));
        for (const SearchHit &hit : finish->tvs) {
            const auto known = m_found.find(hit.address);
            tvs.append(known != m_found.end() ? known->second : foundTv(hit, m_port));
        }
        // The list is built before this, since cancel clears m_found. It comes before the signal,
        // so a search started by a listener is not torn down afterwards.
        cancel();
        Q_EMIT finished(tvs);
        // False ends carryOut, whose machine has just been reset.
        return false;
    }
    return true;
}

void NetworkTvSearch::sendSearch(const SearchStep::SendSearch &send)
{
    auto socket = m_searchSockets.find(send.interfaceAddress);
    if (socket == m_searchSockets.end()) {
        const int fd = openSearchSocket(send.interfaceAddress);
        // A failed open is kept too, with fd -1, so it is not retried for this interface; each
        // send on it then counts as not gone out.
        socket = m_searchSockets.emplace(send.interfaceAddress, Socket {fd, nullptr}).first;
        if (fd >= 0) {
            const Ipv4 address = send.interfaceAddress;
            socket->second.notifier = watch(fd, true, [this, address] { onDatagrams(address); });
        }
    }
    const bool wentOut
        = socket->second.fd >= 0 && sendToSsdpGroup(socket->second.fd, send.datagram);
    // Queued rather than told now, so the machine hears of it only after its current batch of
    // actions.
    m_later.push_back([this, wentOut] { m_machine->searchSent(Clock::now(), wentOut); });
}

void NetworkTvSearch::connectTo(
    Job job, Ipv4 address, std::uint16_t port, bool fetch, std::string request)
{
    const int fd = startTcpConnect(address, port);
    if (fd < 0) {
        // A connect that cannot start counts as a closed port, or as a fetch that ended with no
        // description.
        m_later.push_back([this, job, fetch] {
            if (fetch)
                m_machine->descriptionEnded(Clock::now(), job);
            else
                m_machine->portChecked(Clock::now(), job, false);
        });
        return;
    }
    // Also when the connect is over already (loopback): the notifier
    // reports it from the event loop.
    Connection &connection = m_connections[job];
    // operator[] creates the entry; the write notifier fires when the connect succeeds or fails.
    connection.socket = {fd, watch(fd, false, [this, job] { onConnected(job); })};
    connection.fetch = fetch;
    connection.request = std::move(request);
}

NetworkTvSearch::Notifier NetworkTvSearch::watch(
    int fd, bool readable, std::function<void()> onActivated)
{
    Notifier notifier(
        new QSocketNotifier(fd, readable ? QSocketNotifier::Read : QSocketNotifier::Write));
    connect(notifier.get(), &QSocketNotifier::activated, this, std::move(onActivated));
    return notifier;
}

void NetworkTvSearch::closeJob(Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end())
        return;
    found->second.socket.notifier.reset();
    ::close(found->second.socket.fd);
    m_connections.erase(found);
}

void NetworkTvSearch::onDatagrams(Ipv4 interfaceAddress)
{
    const std::uint64_t run = m_run;
    char buffer[DatagramBufferSize];
    // At most DatagramsPerWakeUp per activation, so a flood cannot hold the event loop; the rest
    // stay for later activations.
    for (int i = 0; i < DatagramsPerWakeUp; ++i) {
        // Looked up afresh each turn, because carryOut may have stopped listening or ended the
        // search.
        const auto socket = m_searchSockets.find(interfaceAddress);
        if (run != m_run || socket == m_searchSockets.end() || socket->second.fd < 0)
            return;
        const std::optional<ReceivedDatagram> datagram = receiveDatagram(socket->second.fd, buffer);
        if (!datagram)
            return;
        if (datagram->sender == 0)
            continue; // too long, or no IPv4
        m_machine->datagramArrived(Clock::now(), datagram->sender, datagram->bytes);
        carryOut();
    }
}

void NetworkTvSearch::onConnected(Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end())
        return;
    Connection &connection = found->second;
    // The socket's pending error after the connect; zero means it succeeded.
    const bool open = connectOutcome(connection.socket.fd) == 0;
    if (!connection.fetch) {
        // Closed at once, without a byte.
        closeJob(job);
        m_machine->portChecked(Clock::now(), job, open);
        return carryOut();
    }
    // A few dozen bytes: a fresh connection's buffer takes them in one go.
    const std::string request = std::exchange(connection.request, {});
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE. A short send counts
    // as a failed fetch.
    const ssize_t sent
        = open ? ::send(connection.socket.fd, request.data(), request.size(), MSG_NOSIGNAL) : -1;
    if (sent < 0 || static_cast<std::size_t>(sent) != request.size()) {
        closeJob(job);
        m_machine->descriptionEnded(Clock::now(), job);
        return carryOut();
    }
    // Assigning replaces the write notifier, and the old one goes through DeleteLater.
    connection.socket.notifier
        = watch(connection.socket.fd, true, [this, job] { onFetchReadable(job); });
}

void NetworkTvSearch::onFetchReadable(Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end())
        return;
    char buffer[ReadBufferSize];
    // One read per activation; data still unread makes the notifier fire again.
    const ssize_t got = ::recv(found->second.socket.fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return; // more later
    if (got > 0) {
        m_machine->descriptionArrived(
            Clock::now(), job, std::string_view(buffer, static_cast<std::size_t>(got)));
    } else {
        // The end of the answer, or a broken connection.
        closeJob(job);
        m_machine->descriptionEnded(Clock::now(), job);
    }
    carryOut();
}

void NetworkTvSearch::onWake()
{
    // The timer is single-shot; carryOut starts it again if the machine still asks for a wake.
    m_machine->timePassed(Clock::now());
    carryOut();
}
