/*
 * Backs getHostInfo and findMacAddress with the real system queries. getLocalHostInfo wraps
 * gethostname and gethostbyname_r in a HostLookup and leaves every rule about outputs and reasons
 * to getHostInfo. localMacAddress lists the interface names once and opens one datagram socket.
 * findMacAddress then pulls hardware addresses by index through SIOCGIFHWADDR on that socket,
 * which stays open for the whole search and closes when localMacAddress returns.
 */
#include "local_identity.h"

#include "host_info.h"
#include "mac_search.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <net/if.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int queryHostName(std::span<char> buffer)
{
    // A failure hands back errno so that hostNameFailureReason can name it.
    return gethostname(buffer.data(), buffer.size()) == 0 ? 0 : errno;
}

// gethostbyname_r keeps the order in which the name service lists the
// addresses (the hosts file's order); getaddrinfo would re-sort them by
// reachability and could move a loopback address to the front.
std::vector<AddressBytes> lookUpAddresses(const std::string &name)
{
    std::vector<char> work(4096);
    hostent entry {};
    hostent *found = nullptr;
    int hostError = 0;
    // Starting at ERANGE makes the loop run at least once; each retry doubles the buffer, 4096,
    // 8192 and on to 131072 bytes on the sixth attempt.
    int result = ERANGE;
    for (int attempt = 0; attempt < 6 && result == ERANGE; ++attempt) { // up to 128 KiB
        if (attempt > 0)
            work.resize(work.size() * 2);
        result
            = gethostbyname_r(name.c_str(), &entry, work.data(), work.size(), &found, &hostError);
    }
    std::vector<AddressBytes> addresses;
    // A failed lookup, no entry or a non-IPv4 family gives the empty list, which getHostInfo
    // reports as NoAddressReason.
    if (result != 0 || found == nullptr || found->h_addrtype != AF_INET)
        return addresses;
    const auto length = static_cast<std::size_t>(found->h_length);
    // The address bytes live in the work buffer, so each is copied out, h_length bytes apiece,
    // before that buffer goes out of scope.
    for (char **item = found->h_addr_list; *item != nullptr; ++item) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(*item);
        addresses.emplace_back(bytes, bytes + length);
    }
    return addresses;
}

struct NameIndexDeleter {
    void operator()(struct if_nameindex *list) const { if_freenameindex(list); }
};

// Interface names in the order the system lists them.
std::vector<std::string> interfaceNames()
{
    const std::unique_ptr<struct if_nameindex, NameIndexDeleter> list(if_nameindex());
    std::vector<std::string> names;
    if (!list)
        return names;
    // The system's list ends at an entry whose index is 0.
    for (const struct if_nameindex *item = list.get(); item->if_index != 0; ++item)
        names.emplace_back(item->if_name);
    return names;
}

// Closes the query socket on every path out.
class QuerySocket {
public:
    // If socket fails, m_fd stays negative and every hardware-address query below fails.
    QuerySocket()
        : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
    }
    ~QuerySocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    QuerySocket(const QuerySocket &) = delete;
    QuerySocket &operator=(const QuerySocket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

MacQuery queryHardwareAddress(const QuerySocket &querySocket, const std::string &name)
{
    ifreq request {};
    // A name of IFNAMSIZ characters or more would leave no room for the terminating zero; the
    // zero-initialised request supplies that zero for shorter names.
    if (querySocket.fd() < 0 || name.size() >= std::size_t(IFNAMSIZ))
        return {};
    std::copy(name.cbegin(), name.cend(), std::begin(request.ifr_name));
    if (ioctl(querySocket.fd(), SIOCGIFHWADDR, &request) != 0)
        return {};
    // Interfaces without a hardware address (loopback, tun) answer with zeros.
    MacQuery answer {true, {}};
    // The first six bytes of sa_data hold the hardware address; they are converted to unsigned
    // bytes.
    const char *hardware = request.ifr_hwaddr.sa_data;
    std::transform(hardware, hardware + answer.mac.size(), answer.mac.begin(),
        [](char byte) { return static_cast<std::uint8_t>(byte); });
    return answer;
}

} // namespace

bool getLocalHostInfo(std::string &hostName, std::string &ipv4Text, std::string &reason)
{
    const HostLookup system {queryHostName, lookUpAddresses};
    return getHostInfo(system, hostName, ipv4Text, reason);
}

std::string localMacAddress()
{
    const std::vector<std::string> names = interfaceNames();
    const QuerySocket querySocket;
    // The index check matters because findMacAddress queries index 0 even when no interface is
    // listed; that failed query yields the empty text.
    return findMacAddress(names.size(), [&](std::size_t index) {
        return index < names.size() ? queryHardwareAddress(querySocket, names[index]) : MacQuery {};
    });
}
