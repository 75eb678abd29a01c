#pragma once

#include "socket_address.h"

#include <cstdint>
#include <string>

namespace faketv {

// A TV whose remote-control service is down: the port is bound but never
// listened on, so the kernel answers every connection attempt with a reset
// (the sender sees "connection refused") and no connection ever stands.
// Holding the port keeps anyone else from listening there meanwhile.
class ResettingPort {
public:
    ResettingPort() = default;
    ResettingPort(const ResettingPort &) = delete;
    ResettingPort &operator=(const ResettingPort &) = delete;
    ~ResettingPort();

    // An IPv4 address with its port; port 0 picks a free one.
    bool bind(const SocketAddress &address);
    const std::string &errorString() const { return m_error; }
    std::uint16_t port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
    std::string m_error;
};

} // namespace faketv
