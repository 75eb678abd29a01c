#pragma once

#include <QHostAddress>
#include <QString>

namespace faketv {

// A TV whose remote-control service is down: the port is bound but never
// listened on, so the kernel answers every connection attempt with a reset
// (the sender sees "connection refused") and no connection ever stands.
// Holding the port keeps anyone else from listening there meanwhile.
class ResettingPort {
public:
    ResettingPort() = default;
    ResettingPort(const ResettingPort &) = delete;
    ResettingPort &operator=(const ResettingPort &) = delete;
    ~ResettingPort();

    bool bind(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace faketv
