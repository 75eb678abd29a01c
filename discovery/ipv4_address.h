#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// IPv4 addresses as the search handles them: host byte order, so that a
// subnet is plain arithmetic and sorting follows the dotted quads' order.
using Ipv4 = std::uint32_t;

// "192.168.1.33"; only a strict dotted quad (four decimal numbers from 0 to
// 255, no leading zeros, nothing around them) gives an address.
std::optional<Ipv4> parseIpv4(std::string_view text);
std::string ipv4Text(Ipv4 address);

// An address a device may answer from: not 0.0.0.0/8, loopback, multicast,
// reserved or the limited broadcast.
bool isUnicastHostAddress(Ipv4 address);
