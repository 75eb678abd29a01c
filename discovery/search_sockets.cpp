#include "search_sockets.h"

#include "socket_address.h"
#include "ssdp_messages.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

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

int openSearchSocket(Ipv4 interfaceAddress)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (!sendFrom(fd, interfaceAddress)) {
        ::close(fd);
        return -1;
    }
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
    return fd;
}

bool sendToSsdpGroup(int fd, std::string_view datagram)
{
    const sockaddr_in group = socketAddress(SsdpGroup, SsdpPort);
    const ssize_t sent = ::sendto(fd, datagram.data(), datagram.size(), 0,
        reinterpret_cast<const sockaddr *>(&group), sizeof group);
    return sent >= 0 && static_cast<std::size_t>(sent) == datagram.size();
}

std::optional<ReceivedDatagram> receiveDatagram(int fd, char *buffer)
{
    sockaddr_in sender {};
    socklen_t senderLength = sizeof sender;
    const ssize_t got = ::recvfrom(fd, buffer, DatagramBufferSize, MSG_TRUNC,
        reinterpret_cast<sockaddr *>(&sender), &senderLength);
    if (got < 0)
        return std::nullopt; // nothing more now (or an error reported by an earlier send)
    if (static_cast<std::size_t>(got) > DatagramBufferSize || sender.sin_family != AF_INET)
        return ReceivedDatagram {};
    return ReceivedDatagram {
        ntohl(sender.sin_addr.s_addr), std::string_view(buffer, static_cast<std::size_t>(got))};
}
