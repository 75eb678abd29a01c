#pragma once

#include "probe_addresses.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the system says about this PC's networks. Queries only: nothing
// goes out on the network.

// Every IPv4 address of the interfaces that are up, loopback excepted, in
// the system's order.
std::vector<InterfaceAddress> upIpv4Interfaces();

// The address this PC sends from to reach destination: the source address
// the kernel picks for a UDP socket connected to it (a UDP connect sends
// nothing). Nothing when there is no route.
std::optional<Ipv4> sourceAddressTo(Ipv4 destination, std::uint16_t port);
