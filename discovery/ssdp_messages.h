#pragma once

#include "ipv4_address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The SSDP side of the search: what goes out, and what an answer tells.
// Pure: no sockets here.

// 239.255.255.250
inline constexpr Ipv4 SsdpGroup = (239u << 24) | (255u << 16) | (255u << 8) | 250u;
inline constexpr std::uint16_t SsdpPort = 1900;

// A TV announces itself as a media renderer; older ones only as a root
// device, so both are asked for.
inline constexpr std::array<std::string_view, 2> SearchTargets {
    "urn:schemas-upnp-org:device:MediaRenderer:1", "upnp:rootdevice"};

// One M-SEARCH request for searchTarget, with MX 1: devices answer within a
// second.
std::string searchRequest(std::string_view searchTarget);

// What an answer to an M-SEARCH says about the device.
struct SsdpAnswer {
    std::string location; // the LOCATION header's value; empty when missing
    // Its ST names the media renderer device type (any version), as a TV's
    // answer to the first search target does.
    bool mediaRenderer = false;
    friend bool operator==(const SsdpAnswer &, const SsdpAnswer &) = default;
};

// An answer is an "HTTP/1.x 200" status line followed by headers; header
// names in any letter case. Nothing for anything else (a request, another
// status, garbage).
std::optional<SsdpAnswer> parseSsdpAnswer(std::string_view datagram);

// Where a device's description is fetched from.
struct DescriptionUrl {
    Ipv4 host = 0;
    std::uint16_t port = 80;
    std::string target; // path and query, as sent in the request line
    friend bool operator==(const DescriptionUrl &, const DescriptionUrl &) = default;
};

// The description URL in an answer from `sender`, only when it is a plain
// http URL whose host is the sender's own address (a dotted quad, or one of
// the shorter numeric forms such as 3232235809): the search never connects
// to a host that did not answer itself (a LOCATION could name any machine,
// or a name to look up). Only characters a URL may hold, each "%" with two
// hex digits after it; the fragment is not sent.
std::optional<DescriptionUrl> descriptionUrl(std::string_view location, Ipv4 sender);
