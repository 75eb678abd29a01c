#include "posix_tcp_client.h"

#include "address_lookup.h"
#include "port_text.h"
#include "posix_answer_channel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

PortConversionError::PortConversionError(const QString &portText)
    : std::runtime_error("bad port text: " + portText.toStdString())
    , m_portText(portText)
{
}

PosixTcpClient::PosixTcpClient(ServiceLookup serviceLookup, QObject *parent)
    : QObject(parent)
    , m_serviceLookup(serviceLookup)
{
    connect(&m_writable, &QSocketNotifier::activated, this, &PosixTcpClient::onWritable);
}

PosixTcpClient::~PosixTcpClient()
{
    m_events = nullptr;
    disconnectFromHost();
}

void PosixTcpClient::setRemoteHost(const QString &host)
{
    if (m_fd >= 0 && host != m_host)
        disconnectFromHost();
    m_host = host;
}

void PosixTcpClient::setRemotePort(const QString &port)
{
    if (m_fd >= 0 && port != m_port)
        disconnectFromHost();
    m_port = port;
}

void PosixTcpClient::connectToHost()
{
    disconnectFromHost();
    // Not a port text that is wrong but one that is no address at all, like
    // a host text with such a character (see planHost()).
    if (holdsControlCharacter(m_port.toStdString())) {
        fail(NoAddressError);
        return;
    }
    // Before the socket exists, so a bad port reports nothing but itself.
    if (m_serviceLookup == ServiceLookup::InBackground
        && readPortText(m_port.toStdString()).kind == PortText::Kind::ServiceName) {
        lookUpServiceInBackground();
        return;
    }
    const auto port = lookUpPort(m_port.toStdString());
    if (!port)
        throw PortConversionError(m_port);
    m_portNumber = *port;
    connectToPort();
}

void PosixTcpClient::lookUpServiceInBackground()
{
    m_lookup.run(
        [name = m_port.toStdString()]() -> Ipv4Result {
            if (const auto port = lookUpService(name))
                return *port;
            return std::nullopt;
        },
        [this](Ipv4Result port) { onServiceLookedUp(port); });
}

void PosixTcpClient::onServiceLookedUp(Ipv4Result port)
{
    if (!port) {
        if (m_events)
            m_events->onPortNotFound(m_port);
        return;
    }
    m_portNumber = static_cast<std::uint16_t>(*port);
    connectToPort();
}

void PosixTcpClient::connectToPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        fail(errno);
        return;
    }

    const HostPlan plan = planHost(m_host.toStdString());
    switch (plan.kind) {
    case HostKind::NoAddress:
        fail(NoAddressError);
        return;
    case HostKind::DottedQuad:
        connectTo(plan.address);
        return;
    case HostKind::Name:
        m_lookup.start(m_host, [this](Ipv4Result address) { onLookedUp(address); });
        return;
    }
}

void PosixTcpClient::onLookedUp(Ipv4Result address)
{
    if (address)
        connectTo(*address);
    else
        fail(NoAddressError);
}

void PosixTcpClient::connectTo(std::uint32_t address)
{
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(m_portNumber);
    peer.sin_addr.s_addr = address;
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0) {
        finishConnect(0);
        return;
    }
    if (errno != EINPROGRESS) {
        fail(errno);
        return;
    }
    // On loopback or a fast LAN the handshake is often over already: one
    // look now saves a trip through the event loop and the notifier.
    pollfd ready {m_fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) == 1) {
        finishConnect(ready.revents == POLLOUT ? 0 : pendingError());
        return;
    }
    m_writable.setSocket(m_fd);
    m_writable.setEnabled(true);
}

void PosixTcpClient::onWritable()
{
    m_writable.setEnabled(false);
    finishConnect(pendingError());
}

int PosixTcpClient::pendingError() const
{
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0)
        return errno;
    return socketError;
}

void PosixTcpClient::finishConnect(int socketError)
{
    if (socketError != 0) {
        fail(socketError);
        return;
    }
    m_connected = true;
    if (m_events) {
        m_events->onConnected();
        m_events->onConnectDone(true);
    }
}

void PosixTcpClient::fail(int socketError)
{
    if (m_events) {
        m_events->onError(socketError);
        m_events->onConnectDone(false);
    }
}

qint64 PosixTcpClient::sendLine(const QByteArray &data, QByteArrayView lineEnd)
{
    // Both pieces in one call, as one line, without copying them together.
    iovec pieces[2] = {
        {const_cast<char *>(data.constData()), static_cast<size_t>(data.size())},
        {const_cast<char *>(lineEnd.data()), static_cast<size_t>(lineEnd.size())},
    };
    msghdr line {};
    line.msg_iov = pieces;
    line.msg_iovlen = 2;
    // MSG_NOSIGNAL: a TV that hung up must not kill the program with SIGPIPE.
    const ssize_t sent = ::sendmsg(m_fd, &line, MSG_NOSIGNAL);
    if (sent < 0 && m_events)
        m_events->onError(errno);
    return sent;
}

std::unique_ptr<AnswerChannel> PosixTcpClient::handOverConnection()
{
    if (!m_connected)
        return nullptr;
    m_connected = false;
    // The TV sees the packet end just as when the whole socket is shut down.
    if (::shutdown(m_fd, SHUT_WR) != 0) {
        if (m_events)
            m_events->onError(errno);
        closeSocket();
        return nullptr;
    }
    m_writable.setEnabled(false);
    return std::make_unique<PosixAnswerChannel>(std::exchange(m_fd, -1));
}

void PosixTcpClient::disconnectFromHost()
{
    m_lookup.abandon();
    if (m_connected) {
        m_connected = false;
        if (::shutdown(m_fd, SHUT_RDWR) != 0 && m_events)
            m_events->onError(errno);
    }
    closeSocket();
}

void PosixTcpClient::closeSocket()
{
    // Before the close: the notifier must never watch a number the system
    // may hand out again.
    m_writable.setEnabled(false);
    if (m_fd < 0)
        return;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && m_events)
        m_events->onError(errno);
}
