#pragma once

#include "name_lookup.h"
#include "tcp_client.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstdint>

// TCP client over a non-blocking POSIX socket, driven by the Qt event loop:
// names are looked up off the event loop's thread and the connect completes
// through a socket notifier, so the window keeps painting while a TV is slow
// to answer. Giving up on a slow attempt is the caller's decision: it calls
// disconnectFromHost(), after which nothing of that attempt is reported.
class PosixTcpClient final : public QObject, public TcpClient {
    Q_OBJECT

public:
    // Where a port text that names a service is looked up in the services
    // database, which may be served over the network: a window must not
    // wait for it, a command-line run may.
    enum class ServiceLookup { AtOnce, InBackground };

    explicit PosixTcpClient(
        ServiceLookup serviceLookup = ServiceLookup::AtOnce, QObject *parent = nullptr);
    ~PosixTcpClient() override;

    void setEvents(TcpClientEvents *events) override { m_events = events; }
    void setRemoteHost(const QString &host) override;
    void setRemotePort(const QString &port) override;
    void connectToHost() override;
    qint64 sendLine(const QByteArray &data, QByteArrayView lineEnd) override;
    std::unique_ptr<AnswerChannel> handOverConnection() override;
    void disconnectFromHost() override;

private:
    void lookUpServiceInBackground();
    void onServiceLookedUp(Ipv4Result port);
    void connectToPort();
    void onLookedUp(Ipv4Result address);
    void connectTo(std::uint32_t address);
    void onWritable();
    // The connect's outcome once the socket is writable: 0 or an errno.
    int pendingError() const;
    void finishConnect(int socketError);
    void fail(int socketError);
    void closeSocket();

    TcpClientEvents *m_events = nullptr;
    ServiceLookup m_serviceLookup;
    QString m_host;
    QString m_port;
    std::uint16_t m_portNumber = 0;
    int m_fd = -1;
    bool m_connected = false;
    // One notifier for every socket: making one per packet cost more than
    // the connect itself on loopback.
    QSocketNotifier m_writable {QSocketNotifier::Write};
    NameLookup m_lookup; // the host's name, or the port's service name before it
};
