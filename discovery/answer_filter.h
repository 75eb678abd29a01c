#pragma once

#include "probe_addresses.h"
#include "ssdp_messages.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Which answers to a search count, and which descriptions may be fetched.
// Pure: the PC's own addresses are given.

// Whether address lies in the subnet of one of the PC's own addresses. An
// answer from anywhere else (a spoofed source, a device behind a router)
// cannot come from a TV this PC can reach on its own network.
bool isOnOwnSubnet(Ipv4 address, const std::vector<InterfaceAddress> &own);

// Whether address is one of the PC's own: a device on the PC itself is no
// TV, whatever it answers.
bool isOwnAddress(Ipv4 address, const std::vector<InterfaceAddress> &own);

// The description to fetch for an answer from `sender`: descriptionUrl(),
// but never on the port being searched for (the remote-control port takes
// nothing but the empty port check) and never from the PC itself (a spoofed
// answer could aim the GET at any of its services). Such an answer counts
// like one without LOCATION.
std::optional<DescriptionUrl> descriptionToFetch(std::string_view location, Ipv4 sender,
    std::uint16_t searchedPort, const std::vector<InterfaceAddress> &own);
