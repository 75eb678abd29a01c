#pragma once

#include "ipv4_address.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

// The SSDP side of the search: what goes out, and what an answer tells.
// Pure: no sockets here.

// 239.255.255.250
inline constexpr Ipv4 SsdpGroup = (239u << 24) | (255u << 16) | (255u << 8) | 250u;
inline constexpr std::uint16_t SsdpPort = 1900;

// A TV announces itself as a media renderer; older ones only as a root
// device, so both are asked for.
inline constexpr std::array<QByteArrayView, 2> SearchTargets {
    "urn:schemas-upnp-org:device:MediaRenderer:1", "upnp:rootdevice"};

// One M-SEARCH request for searchTarget, with MX 1: devices answer within a
// second.
QByteArray searchRequest(QByteArrayView searchTarget);

// What an answer to an M-SEARCH says about the device.
struct SsdpAnswer {
    QByteArray location; // the LOCATION header's value; empty when missing
    friend bool operator==(const SsdpAnswer &, const SsdpAnswer &) = default;
};

// An answer is an "HTTP/1.x 200" status line followed by headers; header
// names in any letter case. Nothing for anything else (a request, another
// status, garbage).
std::optional<SsdpAnswer> parseSsdpAnswer(QByteArrayView datagram);

// Where a device's description is fetched from.
struct DescriptionUrl {
    Ipv4 host = 0;
    std::uint16_t port = 80;
    QByteArray target; // path and query, as sent in the request line
    friend bool operator==(const DescriptionUrl &, const DescriptionUrl &) = default;
};

// The description URL in an answer from `sender`, only when it is a plain
// http URL whose host is the sender's own address as a dotted quad: the
// search never connects to a host that did not answer itself (a LOCATION
// could name any machine, or a name to look up).
std::optional<DescriptionUrl> descriptionUrl(QByteArrayView location, Ipv4 sender);
