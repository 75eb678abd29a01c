#pragma once

#include "ipv4_address.h"

#include <netinet/in.h>

#include <cstdint>

// The system's form of address and port.
inline sockaddr_in socketAddress(Ipv4 address, std::uint16_t port)
{
    sockaddr_in result {};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}
