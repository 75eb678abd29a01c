#pragma once

#include "ipv4_address.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The search's UDP side on the system's sockets, for any event loop: each
// socket is non-blocking; the caller watches it and closes it.

// Answers are a few hundred bytes; a longer datagram is cut and dropped.
inline constexpr std::size_t DatagramBufferSize = 2048;
// Datagrams taken per wake-up, so a flood cannot hold the event loop.
inline constexpr int DatagramsPerWakeUp = 32;

// A UDP socket that sends the multicast search out of one interface (the
// interface's address as source and as the multicast interface, so a PC
// with two networks searches both) and receives the devices' answers, which
// come back to it by unicast. -1 when it cannot be set up there.
int openSearchSocket(Ipv4 interfaceAddress);

// One datagram to the SSDP group; false when the system refused it.
bool sendToSsdpGroup(int fd, std::string_view datagram);

struct ReceivedDatagram {
    Ipv4 sender = 0;
    std::string_view bytes; // inside the buffer given
};

// The next datagram waiting, in buffer (DatagramBufferSize bytes); an empty
// one without sender for a datagram that was too long or not IPv4, and
// nothing when none waits.
std::optional<ReceivedDatagram> receiveDatagram(int fd, char *buffer);
