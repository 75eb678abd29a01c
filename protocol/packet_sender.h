#pragma once

#include "send_status.h"
#include "tcp_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>

class SettingsFile;

// Delivers packets to the TV, one short connection each, strictly one at a
// time: a packet that arrives while a send is under way is held and sent
// after it, in order, from the event loop.
class PacketSender final : public QObject, private TcpClientEvents {
    Q_OBJECT

public:
    PacketSender(TcpClient &client, const SettingsFile &settings, SendStatusView &view,
                 QObject *parent = nullptr);
    ~PacketSender() override;

    // Throws PortConversionError when it starts at once and the port text is
    // bad; the status texts are left alone then.
    void sendPacket(const QByteArray &packet);
    // Drops held packets; nothing starts after this.
    void close();

    bool isBusy() const { return m_busy; }
    qsizetype heldCount() const { return static_cast<qsizetype>(m_held.size()); }

Q_SIGNALS:
    void packetDone(bool sent);

private:
    void start(const QByteArray &packet);
    void startNextHeld();
    void scheduleNextHeld();
    void onConnected() override;
    void onError(int socketError) override;
    void onConnectDone(bool connected) override;

    TcpClient &m_client;
    const SettingsFile &m_settings;
    SendStatusView &m_view;
    std::deque<QByteArray> m_held;
    QByteArray m_current;
    QString m_host;
    bool m_busy = false;
    bool m_closed = false;
};
