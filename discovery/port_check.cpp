#include "port_check.h"

#include "tcp_connect.h"

#include <unistd.h>

PortCheck::PortCheck(Ipv4 address, std::uint16_t port, int timeoutMs, Done done, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_port(port)
    , m_done(std::move(done))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(false); });
    connect(&m_writable, &QSocketNotifier::activated, this, &PortCheck::onWritable);
}

PortCheck::~PortCheck()
{
    stop();
}

void PortCheck::start()
{
    m_fd = startTcpConnect(m_address, m_port);
    if (m_fd < 0) {
        m_timer.start(0);
        return;
    }
    // Also when the connect is over already (loopback): the notifier
    // reports it from the event loop.
    m_writable.setSocket(m_fd);
    m_writable.setEnabled(true);
    m_timer.start();
}

void PortCheck::onWritable()
{
    finish(connectOutcome(m_fd) == 0);
}

void PortCheck::stop()
{
    m_timer.stop();
    // Before the close: the notifier must never watch a number the system
    // may hand out again.
    m_writable.setEnabled(false);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

void PortCheck::finish(bool open)
{
    stop();
    // Last: the owner may let go of this object in it.
    if (const Done done = std::exchange(m_done, nullptr))
        done(open);
}
