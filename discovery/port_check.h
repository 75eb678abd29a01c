#pragma once

#include "ipv4_address.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <functional>

// Whether a device accepts a TCP connection on a port. The connection is
// closed as soon as it stands, without a byte sent: a TV's remote-control
// service must see no key.
class PortCheck final : public QObject {
    Q_OBJECT

public:
    // open: the connection was accepted within the time.
    using Done = std::function<void(bool open)>;

    PortCheck(
        Ipv4 address, std::uint16_t port, int timeoutMs, Done done, QObject *parent = nullptr);
    ~PortCheck() override;

    // The outcome comes from the event loop, never from inside start().
    void start();
    // Closes the socket; done is not called after it.
    void stop();

private:
    void onWritable();
    void finish(bool open);

    Ipv4 m_address;
    std::uint16_t m_port;
    Done m_done;
    int m_fd = -1;
    QSocketNotifier m_writable {QSocketNotifier::Write};
    // The time limit; also brings a failure at once back through the event loop.
    QTimer m_timer;
};
