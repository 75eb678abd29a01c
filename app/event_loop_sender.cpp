#include "event_loop_sender.h"

#include "socket_calls.h"
#include "target_plan.h"

#include <QSocketNotifier>

#include <algorithm>
#include <array>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

SendTime now()
{
    return SendClock::now();
}

// Whether the socket has something to say (readable) or may be written to,
// without waiting.
bool isReady(int fd, bool readable)
{
    pollfd ready {fd, static_cast<short>(readable ? POLLIN : POLLOUT), 0};
    return ::poll(&ready, 1, 0) == 1;
}

} // namespace

EventLoopSender::EventLoopSender(
    SendMachine::TargetSource targets, SendStatusView &view, HostLookup hostLookup, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_hostLookup(std::move(hostLookup))
    , m_machine(std::move(targets))
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &EventLoopSender::onWake);
}

EventLoopSender::~EventLoopSender()
{
    m_machine.close();
    for (Connection &connection : m_connections) {
        unwatch(connection); // before the close: no watch on a number handed out again
        ::close(connection.fd);
    }
}

ConnectionId EventLoopSender::sendPacket(std::string packet)
{
    const ConnectionId id = m_machine.sendPacket(std::move(packet), now());
    drain();
    return id;
}

bool EventLoopSender::withdraw(ConnectionId id)
{
    const bool taken = m_machine.withdraw(id, now());
    drain();
    return taken;
}

void EventLoopSender::close()
{
    m_machine.close();
}

// May run again from inside a step (a report's listener sends, or shows a
// box with an event loop of its own): the steps come from one queue, so
// they are still done once each and in order.
void EventLoopSender::drain()
{
    while (const std::optional<SendStep> step = m_machine.nextStep())
        execute(*step);
    scheduleWake();
}

void EventLoopSender::execute(const SendStep &step)
{
    if (const auto *lookUpStep = std::get_if<SendDo::LookUp>(&step))
        lookUp(lookUpStep->id, lookUpStep->host, lookUpStep->port);
    else if (const auto *connectStep = std::get_if<SendDo::Connect>(&step))
        connectTo(*connectStep);
    else if (const auto *line = std::get_if<SendDo::SendLine>(&step))
        sendLine(*line);
    else if (const auto *shutdown = std::get_if<SendDo::ShutdownWrite>(&step))
        shutdownWrite(shutdown->id);
    else if (const auto *watchStep = std::get_if<SendDo::Watch>(&step))
        watchAnswer(watchStep->id);
    else if (const auto *closeStep = std::get_if<SendDo::Close>(&step))
        closeConnection(*closeStep);
    else
        report(step);
}

void EventLoopSender::report(const SendStep &step)
{
    if (const auto *target = std::get_if<SendReport::Target>(&step))
        m_view.showTarget(target->target);
    else if (const auto *outcome = std::get_if<SendReport::Outcome>(&step))
        m_view.showOutcome(outcome->sent);
    else if (const auto *connection = std::get_if<SendReport::Connection>(&step))
        m_view.showConnection(connection->host, connection->errorCode);
    else if (const auto *activity = std::get_if<SendReport::Activity>(&step))
        m_view.showActivity(activity->activity);
    else if (const auto *portError = std::get_if<SendReport::PortError>(&step))
        m_view.showPortError(portError->portText);
    else if (const auto *answer = std::get_if<SendReport::Answer>(&step))
        m_view.showTvAnswer(answer->answer);
    else if (const auto *done = std::get_if<SendReport::PacketDone>(&step))
        Q_EMIT packetDone(done->sent);
}

// A service name as the port is looked up first, then the host: the
// services database and the resolver may each be served over the network.
void EventLoopSender::lookUp(ConnectionId id, const std::string &host, const std::string &port)
{
    const TargetPlan plan = planTarget(host, port, ServiceNames::LeaveToCaller);
    switch (plan.kind) {
    case TargetPlan::Kind::NoAddress:
        m_machine.connectFailed(id, NoAddressError, now());
        return;
    case TargetPlan::Kind::BadPort:
        m_machine.portNotFound(id, now());
        return;
    case TargetPlan::Kind::Service:
        startLookup({id, State::LookingUpService, -1, host, 0, {}}, [port] {
            const std::optional<std::uint16_t> number = lookUpServicePort(port);
            return LookupResult {number ? std::optional<std::uint32_t>(*number) : std::nullopt};
        });
        return;
    case TargetPlan::Kind::Address:
        m_machine.lookedUp(id, plan.address, plan.port, now());
        return;
    case TargetPlan::Kind::Name:
        startLookup({id, State::LookingUpHost, -1, {}, plan.port, {}},
            [host, lookUpHost = m_hostLookup] { return lookUpHost(host); });
        return;
    }
}

void EventLoopSender::startLookup(Connection connection, LookupJob job)
{
    connection.fd = startBackgroundLookup(std::move(job));
    if (connection.fd < 0) {
        // No thread to be had: the lookup could not be made.
        m_machine.connectFailed(connection.id, NameLookupFailedError, now());
        return;
    }
    m_connections.push_back(std::move(connection));
    watch(m_connections.back(), true);
}

void EventLoopSender::onLookedUp(ConnectionId id)
{
    Connection *connection = find(id);
    const LookupResult found = readLookupAnswer(connection->fd);
    const std::optional<std::uint32_t> number = found.number;
    unwatch(*connection);
    const Connection done = std::move(*connection);
    m_connections.erase(m_connections.begin() + (connection - m_connections.data()));
    ::close(done.fd);
    if (done.state == State::LookingUpHost) {
        if (number)
            m_machine.lookedUp(id, *number, done.port, now());
        else
            m_machine.connectFailed(id, found.errorCode, now());
    } else if (number) {
        lookUp(id, done.host, std::to_string(*number));
    } else {
        m_machine.portNotFound(id, now());
    }
}

void EventLoopSender::connectTo(const SendDo::Connect &step)
{
    const ConnectStart start
        = startConnect(step.address, step.port, step.line, SendDo::SendLine::LineEnd);
    if (start.fd < 0) {
        m_machine.connectFailed(step.id, start.errorCode, now());
        return;
    }
    m_connections.push_back({step.id, State::Connecting, start.fd, {}, 0, {}});
    if (start.over)
        onConnectReady(step.id, start.errorCode, start.lineSent);
    else
        watch(m_connections.back(), false);
}

void EventLoopSender::onConnectReady(ConnectionId id, int socketError, bool lineSent)
{
    Connection *connection = find(id);
    unwatch(*connection);
    if (socketError != 0) {
        m_machine.connectFailed(id, socketError, now());
        return;
    }
    connection->state = State::Connected;
    connection->lineSent = lineSent;
    m_machine.connected(id, now());
}

void EventLoopSender::sendLine(const SendDo::SendLine &step)
{
    if (Connection *connection = find(step.id))
        m_machine.sent(step.id,
            sendLineOnce(
                connection->fd, connection->lineSent, step.line, SendDo::SendLine::LineEnd),
            now());
}

void EventLoopSender::shutdownWrite(ConnectionId id)
{
    if (const Connection *connection = find(id))
        m_machine.shutDown(id, ::shutdownWrite(connection->fd), now());
}

void EventLoopSender::watchAnswer(ConnectionId id)
{
    if (Connection *connection = find(id)) {
        connection->state = State::Watched;
        watch(*connection, true);
    }
}

void EventLoopSender::closeConnection(const SendDo::Close &step)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [&](const Connection &connection) { return connection.id == step.id; });
    if (found == m_connections.end())
        return;
    unwatch(*found); // before the close: no watch on a number handed out again
    if (step.shutdownFirst)
        ::shutdown(found->fd, SHUT_RDWR);
    ::close(found->fd);
    m_connections.erase(found);
}

void EventLoopSender::onActivated(int fd)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [fd](const Connection &connection) { return connection.fd == fd && connection.notifier; });
    if (found == m_connections.end())
        return;
    Connection *connection = &*found;
    const ConnectionId id = connection->id;
    // The event loop may tell of a socket that is not ready, such as one
    // watched from inside its telling of another: a connect still under way
    // shows no error, and a lookup's socket would block until it answers.
    if (!isReady(fd, connection->state != State::Connecting))
        return;
    switch (connection->state) {
    case State::LookingUpService:
    case State::LookingUpHost:
        onLookedUp(id);
        break;
    case State::Connecting:
        onConnectReady(id, connectError(connection->fd));
        break;
    case State::Watched:
        readAnswer(id);
        break;
    case State::Connected:
        return;
    }
    drain();
}

void EventLoopSender::readAnswer(ConnectionId id)
{
    // Never more than the reader takes: the rest of a flood stays unread.
    std::array<char, 4096> buffer;
    const std::size_t room = std::min(buffer.size(), m_machine.answerRoom(id));
    const AnswerPiece piece = ::readAnswer(find(id)->fd, buffer.data(), room);
    m_machine.answerArrived(id, std::string_view(buffer.data(), piece.size), piece.ended, now());
}

void EventLoopSender::onWake()
{
    m_machine.wake(now());
    drain();
}

// A timer that fires early only wakes the machine to nothing: it is set
// again for what is left. One already set for that time is left alone: most
// packets leave the earliest time as it was.
void EventLoopSender::scheduleWake()
{
    const std::optional<SendTime> wake = m_machine.nextWake();
    if (wake == m_wakeAt && (m_wake.isActive() || !wake))
        return;
    m_wakeAt = wake;
    if (!wake) {
        m_wake.stop();
        return;
    }
    // Rounded up: a wait must never end before its time.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now());
    m_wake.start(std::max(left, std::chrono::milliseconds::zero()));
}

void EventLoopSender::watch(Connection &connection, bool readable)
{
    const QSocketNotifier::Type type = readable ? QSocketNotifier::Read : QSocketNotifier::Write;
    const auto spare = std::find_if(m_spareNotifiers.begin(), m_spareNotifiers.end(),
        [type](const QSocketNotifier *notifier) { return notifier->type() == type; });
    if (spare != m_spareNotifiers.end()) {
        connection.notifier = *spare;
        m_spareNotifiers.erase(spare);
    } else {
        connection.notifier = new QSocketNotifier(type, this);
        connect(connection.notifier, &QSocketNotifier::activated, this,
            [this](QSocketDescriptor socket) { onActivated(socket); });
    }
    connection.notifier->setSocket(connection.fd);
    connection.notifier->setEnabled(true);
}

void EventLoopSender::unwatch(Connection &connection)
{
    if (!connection.notifier)
        return;
    connection.notifier->setEnabled(false);
    m_spareNotifiers.push_back(std::exchange(connection.notifier, nullptr));
}

EventLoopSender::Connection *EventLoopSender::find(ConnectionId id)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
        [id](const Connection &connection) { return connection.id == id; });
    return found == m_connections.end() ? nullptr : &*found;
}
