#pragma once

#include "send_steps.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cerrno>
#include <memory>
#include <stdexcept>

class AnswerChannel;

// The port text is neither a service name nor a number in 0..65535. It is
// the only failure of a send that is raised instead of shown as a status;
// whoever shows it words the message around the port text.
class PortConversionError : public std::runtime_error {
public:
    explicit PortConversionError(const QString &portText);
    const QString &portText() const { return m_portText; }

private:
    QString m_portText;
};

// What a TCP client reports while it works. Calls may come from inside
// connectToHost() itself (an immediate failure) or later from the event loop.
class TcpClientEvents {
public:
    virtual void onConnected() = 0;
    // Any failing socket call, with the system's error code (errno).
    virtual void onError(int socketError) = 0;
    // The connect attempt that connectToHost() started has ended.
    virtual void onConnectDone(bool connected) = 0;
    // A port text that is a service name turned out to name no service, as
    // a client that looks service names up in the background finds later:
    // the same failure as PortConversionError, and the attempt is over.
    virtual void onPortNotFound(const QString &portText) = 0;

protected:
    ~TcpClientEvents() = default;
};

// A one-socket-at-a-time TCP client. Connecting never blocks the caller:
// connectToHost() only starts the attempt and the result arrives as events.
class TcpClient {
public:
    virtual ~TcpClient() = default;

    virtual void setEvents(TcpClientEvents *events) = 0;
    virtual void setRemoteHost(const QString &host) = 0;
    virtual void setRemotePort(const QString &port) = 0;
    // Throws PortConversionError before any connection attempt (or reports
    // onPortNotFound() later, for a service name looked up in the background).
    virtual void connectToHost() = 0;
    // Data plus line end in one send call; the count sent, or -1.
    virtual qint64 sendLine(const QByteArray &data, QByteArrayView lineEnd) = 0;
    // Shuts down the sending half of the connection that stands and hands
    // the connection over for the TV's answer; the client holds no socket
    // afterwards. Nothing when no connection stands, or when the shutdown
    // fails (reported as an error, the socket closed).
    virtual std::unique_ptr<AnswerChannel> handOverConnection() = 0;
    // Shuts down and closes whatever socket is held; safe at any time.
    virtual void disconnectFromHost() = 0;
};
