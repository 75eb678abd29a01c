#include "ssdp_socket.h"

#include "socket_address.h"
#include "ssdp_messages.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Answers are a few hundred bytes; a longer datagram is cut and dropped.
constexpr size_t DatagramBufferSize = 2048;
// Datagrams taken per wake-up, so a flood cannot hold the event loop.
constexpr int DatagramsPerWakeUp = 32;
// The search stays on the PC's own networks: no router passes it on.
constexpr unsigned char MulticastHops = 1;
// Room for the answers that arrive together (a thousand devices answer
// within a second), asked for; the system grants what its limit allows.
constexpr int ReceiveBufferBytes = 1024 * 1024;

// Binds fd to the interface's address (answers come back to it) and sends
// its multicast out of that interface.
bool sendFrom(int fd, Ipv4 interfaceAddress)
{
    const sockaddr_in own = socketAddress(interfaceAddress, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&own), sizeof own) != 0)
        return false;
    in_addr multicastInterface {};
    multicastInterface.s_addr = htonl(interfaceAddress);
    const socklen_t size = sizeof multicastInterface;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &multicastInterface, size) != 0)
        return false;
    return ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &MulticastHops, sizeof MulticastHops)
        == 0;
}

} // namespace

SsdpSocket::SsdpSocket(AnswerHandler answers, QObject *parent)
    : QObject(parent)
    , m_answers(std::move(answers))
{
    connect(&m_readable, &QSocketNotifier::activated, this, &SsdpSocket::onReadable);
}

SsdpSocket::~SsdpSocket()
{
    stop();
}

bool SsdpSocket::open(Ipv4 interfaceAddress)
{
    stop();
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || !sendFrom(m_fd, interfaceAddress)) {
        stop();
        return false;
    }
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
    m_readable.setSocket(m_fd);
    m_readable.setEnabled(true);
    return true;
}

bool SsdpSocket::sendToGroup(QByteArrayView datagram)
{
    if (m_fd < 0)
        return false;
    const sockaddr_in group = socketAddress(SsdpGroup, SsdpPort);
    const ssize_t sent = ::sendto(m_fd, datagram.data(), static_cast<size_t>(datagram.size()), 0,
        reinterpret_cast<const sockaddr *>(&group), sizeof group);
    return sent == datagram.size();
}

void SsdpSocket::stop()
{
    m_readable.setEnabled(false);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

void SsdpSocket::onReadable()
{
    char buffer[DatagramBufferSize];
    for (int i = 0; i < DatagramsPerWakeUp && m_fd >= 0; ++i) {
        sockaddr_in sender {};
        socklen_t senderLength = sizeof sender;
        const ssize_t got = ::recvfrom(m_fd, buffer, sizeof buffer, MSG_TRUNC,
            reinterpret_cast<sockaddr *>(&sender), &senderLength);
        if (got < 0)
            return; // nothing more now (or an error reported by an earlier send)
        if (static_cast<size_t>(got) > sizeof buffer || sender.sin_family != AF_INET)
            continue;
        // May stop this socket: the loop checks before the next round.
        m_answers(QByteArrayView(buffer, got), ntohl(sender.sin_addr.s_addr));
    }
}
