#pragma once

#include "ipv4_address.h"

#include <string>
#include <vector>

// One IPv4 address of one of this PC's network interfaces.
struct InterfaceAddress {
    std::string interfaceName; // "eth0"
    Ipv4 address = 0;
    Ipv4 netmask = 0;
    friend bool operator==(const InterfaceAddress &, const InterfaceAddress &) = default;
};

// The most addresses one interface's subnet gives: its /24 at most.
inline constexpr Ipv4 ProbeWindowMask = 0xFFFFFF00;

// The addresses to try when no TV answered the multicast search: for each
// interface, its subnet's addresses, but no more than the /24 around the
// PC's own address; never the subnet's network or broadcast address (a /31
// has neither, a /32 no other address) nor any of the PC's own addresses.
// Sorted, each once.
std::vector<Ipv4> probeAddresses(const std::vector<InterfaceAddress> &interfaces);
