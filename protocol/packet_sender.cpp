#include "packet_sender.h"

#include <cerrno>

namespace {
constexpr QByteArrayView LineEnd = "\r\n";
} // namespace

PacketSender::PacketSender(TcpClient &client, AttemptTimer &timer, const SendTargetSource &targets,
    SendStatusView &view, AnswerReaders::TimerFactory answerTimers, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_timer(timer)
    , m_targets(targets)
    , m_view(view)
    , m_readers(std::move(answerTimers))
{
    connect(&m_readers, &AnswerReaders::answered, this,
        [this](TvAnswer answer) { m_view.showTvAnswer(answer); });
    m_client.setEvents(this);
    m_timer.setTimeoutHandler([this] { onTimeout(); });
    // A zero timer rather than a posted call: it needs no wake-up of the
    // event loop, which costs as much as a system call per packet.
    m_startNext.setSingleShot(true);
    m_startNext.setInterval(0);
    connect(&m_startNext, &QTimer::timeout, this, &PacketSender::startNextHeld);
}

PacketSender::~PacketSender()
{
    m_timer.stop();
    m_timer.setTimeoutHandler(nullptr);
    m_client.setEvents(nullptr);
    m_client.disconnectFromHost();
}

void PacketSender::sendPacket(const QByteArray &packet)
{
    if (m_closed)
        return;
    if (isBusy() || !m_held.empty()) {
        hold(packet);
        return;
    }
    m_notSent = 0;
    start(packet);
}

void PacketSender::close()
{
    m_closed = true;
    m_held.clear();
}

void PacketSender::hold(const QByteArray &packet)
{
    if (heldCount() < MaxHeld)
        m_held.push_back(packet);
    else
        ++m_notSent;
    showActivity();
}

void PacketSender::start(const QByteArray &packet)
{
    const SendTarget target = m_targets.currentTarget();
    const QString host = QString::fromStdString(target.host);
    m_attempt = Attempt {packet, host};
    m_client.setRemoteHost(host);
    m_client.setRemotePort(QString::fromStdString(target.port));
    m_view.showTarget(target);
    showActivity();
    try {
        m_client.connectToHost(); // may end the attempt before it returns
    } catch (const PortConversionError &) {
        m_attempt.reset();
        dropHeld();
        showActivity();
        throw;
    }
    // connectToHost() never waits, so this is the moment the attempt began,
    // name lookup included. An attempt already over (a TV on a fast link)
    // needs no timer at all.
    if (m_attempt)
        m_timer.start(target.connectTimeoutMs);
}

void PacketSender::onConnected()
{
    if (m_attempt)
        m_view.showConnection(m_attempt->host, 0);
}

// Only an attempt's first error is reported: what follows it (a shutdown
// after a failed send, a close) is its echo, not a new failure.
void PacketSender::onError(int socketError)
{
    if (!m_attempt || m_attempt->firstError != 0)
        return;
    m_attempt->firstError = socketError;
    m_view.showConnection(m_attempt->host, socketError);
}

void PacketSender::onConnectDone(bool connected)
{
    if (!m_attempt)
        return;
    m_timer.stop();
    finish(connected && m_client.sendLine(m_attempt->packet, LineEnd) >= 0);
}

// Found only after the attempt began (a service name looked up in the
// background): ends like a port text refused at once, shown by the view
// since no caller is left to catch it.
void PacketSender::onPortNotFound(const QString &portText)
{
    if (!m_attempt)
        return;
    m_timer.stop();
    m_client.disconnectFromHost();
    m_attempt.reset();
    dropHeld();
    showActivity();
    m_view.showPortError(portText);
}

void PacketSender::onTimeout()
{
    if (!m_attempt)
        return;
    onError(ETIMEDOUT);
    finish(false); // its disconnect abandons the lookup or the connect
}

void PacketSender::finish(bool sent)
{
    m_timer.stop();
    m_view.showOutcome(sent);
    if (sent && m_readsAnswers) {
        if (auto channel = m_client.handOverConnection())
            m_readers.read(std::move(channel));
    }
    m_client.disconnectFromHost();
    if (!sent)
        dropHeld();
    const PacketResult result {sent, m_attempt->host, m_attempt->firstError};
    // Still busy while it is told: a packet asked for now is held, so no
    // attempt ever starts inside the client's own call.
    Q_EMIT packetDone(result);
    m_attempt.reset();
    showActivity();
    scheduleNextHeld();
}

void PacketSender::dropHeld()
{
    m_notSent += heldCount();
    m_held.clear();
}

void PacketSender::showActivity()
{
    const SendActivity now {isBusy() || !m_held.empty(), heldCount(), m_notSent};
    if (now == m_shownActivity)
        return;
    m_shownActivity = now;
    m_view.showActivity(now);
}

void PacketSender::scheduleNextHeld()
{
    if (!m_held.empty() && !m_closed)
        m_startNext.start();
}

void PacketSender::startNextHeld()
{
    if (isBusy() || m_closed || m_held.empty())
        return;
    const QByteArray packet = m_held.front();
    m_held.pop_front();
    try {
        start(packet);
    } catch (const PortConversionError &error) {
        m_view.showPortError(error.portText());
    }
}
