#pragma once

#include "ipv4_address.h"

#include <cstdint>

// The start of a non-blocking TCP connect: the socket, or -1 when the
// attempt failed at once (no socket, refused on the spot, no route). The
// outcome of a started one shows when the socket becomes writable.
int startTcpConnect(Ipv4 address, std::uint16_t port);

// The outcome of a connect whose socket became writable: 0 or an errno.
int connectOutcome(int fd);
