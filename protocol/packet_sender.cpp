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
    m_client.SetEvents(this);
}

PacketSender::~PacketSender()
{
    m_client.SetEvents(nullptr);
    m_client.Disconnect();
}

void PacketSender::SendPacket(const QByteArray &packet)
{
    if (m_closed)
        return;
    if (m_busy || !m_held.empty()) {
        m_held.push_back(packet);
        return;
    }
    start(packet);
}

void PacketSender::Close()
{
    m_closed = true;
    m_held.clear();
}

void PacketSender::start(const QByteArray &packet)
{
    // Read anew for every packet, so an edited settings file takes effect.
    m_host = m_settings.ReadString(Section, u"RemoteHost"_s, u"192.168.1.33"_s);
    const QString port = m_settings.ReadString(Section, u"RemotePort"_s, u"55000"_s);
    m_client.SetRemoteHost(m_host);
    m_client.SetRemotePort(port);
    m_current = packet;
    m_busy = true;
    try {
        m_client.Connect();
    } catch (const PortConversionError &) {
        m_client.Disconnect();
        m_busy = false;
        scheduleNextHeld();
        throw;
    }
}

void PacketSender::OnConnect()
{
    m_view.SetConnectionText(m_host + u"    Baglandı"_s);
}

void PacketSender::OnError(int socketError)
{
    m_view.SetConnectionText(m_host + u"   hata_"_s + QString::number(socketError));
    m_view.Beep();
}

void PacketSender::OnConnectDone(bool connected)
{
    const bool sent = connected && m_client.SendLine(m_current, LineEnd) >= 0;
    m_view.SetOutcomeText(sent ? u"Key Code Send Ok"_s : u"Key Code Send Error"_s);
    m_client.Disconnect();
    m_current.clear();
    m_busy = false;
    Q_EMIT PacketDone(sent);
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
        m_view.ShowError(QString::fromStdString(error.what()));
    }
}
