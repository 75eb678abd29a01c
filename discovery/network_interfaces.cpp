/*
 * Asks the kernel about this PC's IPv4 networks. getifaddrs lists the interfaces, which are kept
 * with address and netmask in host order when they are up and not loopback. A connected but unused
 * UDP socket shows which source address the routing picks for a destination.
 */
#include "network_interfaces.h"

#include "socket_address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Ipv4 hostOrder(const sockaddr *address)
{
    // Only called for AF_INET entries, so the cast to sockaddr_in holds.
    return ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr);
}

} // namespace

std::vector<InterfaceAddress> upIpv4Interfaces()
{
    ifaddrs *all = nullptr;
    // When the system cannot list its interfaces, the result is empty, as if there were no
    // networks.
    if (::getifaddrs(&all) != 0)
        return {};
    std::vector<InterfaceAddress> found;
    for (const ifaddrs *entry = all; entry; entry = entry->ifa_next) {
        // An entry without a netmask is skipped, since its subnet could not be told.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        found.push_back(
            {entry->ifa_name, hostOrder(entry->ifa_addr), hostOrder(entry->ifa_netmask)});
    }
    ::freeifaddrs(all);
    return found;
}

std::optional<Ipv4> sourceAddressTo(Ipv4 destination, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<Ipv4> source;
    const sockaddr_in peer = socketAddress(destination, port);
    sockaddr_in own {};
    socklen_t length = sizeof own;
    // A UDP connect only fixes the peer and chooses a route; getsockname then reads the local
    // address bound for it.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&own), &length) == 0
        && own.sin_family == AF_INET) {
        source = ntohl(own.sin_addr.s_addr);
    }
    ::close(fd);
    return source;
}
