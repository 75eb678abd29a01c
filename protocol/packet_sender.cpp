#include "packet_sender.h"

#include "settings_file.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr QByteArrayView LineEnd = "\r\n";
const QString Section = u"Samsung_TV"_s;
} // namespace

PacketSender::PacketSender(TcpClient &client, const SettingsFile &settings, SendStatusView &view,
                           QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_settings(settings)
    , m_view(view)
{
    m_client.setEvents(this);
}

PacketSender::~PacketSender()
{
    m_client.setEvents(nullptr);
    m_client.disconnectFromHost();
}

void PacketSender::sendPacket(const QByteArray &packet)
{
    if (m_closed)
        return;
    if (m_busy || !m_held.empty()) {
        m_held.push_back(packet);
        return;
    }
    start(packet);
}

void PacketSender::close()
{
    m_closed = true;
    m_held.clear();
}

void PacketSender::start(const QByteArray &packet)
{
    // Read anew for every packet, so an edited settings file takes effect.
    m_host = m_settings.readString(Section, u"RemoteHost"_s, u"192.168.1.33"_s);
    const QString port = m_settings.readString(Section, u"RemotePort"_s, u"55000"_s);
    m_client.setRemoteHost(m_host);
    m_client.setRemotePort(port);
    m_current = packet;
    m_busy = true;
    try {
        m_client.connectToHost();
    } catch (const PortConversionError &) {
        m_client.disconnectFromHost();
        m_busy = false;
        scheduleNextHeld();
        throw;
    }
}

void PacketSender::onConnected()
{
    m_view.setConnectionText(m_host + u"    Baglandı"_s);
}

void PacketSender::onError(int socketError)
{
    m_view.setConnectionText(m_host + u"   hata_"_s + QString::number(socketError));
    m_view.beep();
}

void PacketSender::onConnectDone(bool connected)
{
    const bool sent = connected && m_client.sendLine(m_current, LineEnd) >= 0;
    m_view.setOutcomeText(sent ? u"Key Code Send Ok"_s : u"Key Code Send Error"_s);
    m_client.disconnectFromHost();
    m_current.clear();
    m_busy = false;
    Q_EMIT packetDone(sent);
    scheduleNextHeld();
}

void PacketSender::scheduleNextHeld()
{
    // Never from inside the client's callbacks: the next send starts afresh.
    if (!m_held.empty() && !m_closed)
        QTimer::singleShot(0, this, &PacketSender::startNextHeld);
}

void PacketSender::startNextHeld()
{
    if (m_busy || m_closed || m_held.empty())
        return;
    const QByteArray packet = m_held.front();
    m_held.pop_front();
    try {
        start(packet);
    } catch (const PortConversionError &error) {
        m_view.showError(QString::fromStdString(error.what()));
    }
}
