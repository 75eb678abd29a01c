/*
 * Lists the addresses to probe: each interface's subnet, clipped to the /24 around the interface's
 * own address, then merged, sorted, deduplicated and stripped of the PC's own addresses.
 */
#include "probe_addresses.h"

#include <algorithm>
#include <bit>

std::vector<Ipv4> probeAddresses(const std::vector<InterfaceAddress> &interfaces)
{
    std::vector<Ipv4> addresses;
    for (const InterfaceAddress &own : interfaces) {
        const Ipv4 network = own.address & own.netmask;
        const Ipv4 broadcast = network | ~own.netmask;
        // Network and broadcast address exist in subnets of 4 and more.
        const bool hasEnds = std::popcount(own.netmask) <= 30;
        const Ipv4 first = std::max(network + (hasEnds ? 1 : 0), own.address & ProbeWindowMask);
        const Ipv4 last = std::min(broadcast - (hasEnds ? 1 : 0), own.address | ~ProbeWindowMask);
        for (Ipv4 address = first; address >= first && address <= last; ++address)
            addresses.push_back(address);
    }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    std::erase_if(addresses, [&](Ipv4 address) {
        return std::any_of(interfaces.begin(), interfaces.end(),
            [&](const InterfaceAddress &own) { return own.address == address; });
    });
    return addresses;
}
