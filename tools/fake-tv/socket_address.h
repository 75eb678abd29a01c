#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/socket.h>

namespace faketv {

// An IPv4 or IPv6 address with a port, as the socket calls take it.
class SocketAddress {
public:
    // Reads an address the way Qt's QHostAddress did when this tool used Qt,
    // so command lines keep working: blanks around it are ignored, IPv4 may
    // be written in the classic short, octal or hex forms ("127.1",
    // "0x7f.0.0.1"), IPv6 may carry a scope ("fe80::1%eth0"). Host names are
    // refused.
    static std::optional<SocketAddress> parse(std::string_view text);
    // The local address of a bound socket.
    static std::optional<SocketAddress> ofSocket(int fd);

    bool isIpv4() const { return m_storage.ss_family == AF_INET; }
    int family() const { return m_storage.ss_family; }
    std::uint16_t port() const;
    void setPort(std::uint16_t port);
    // "127.0.0.1", "::1" or "fe80::1%eth0", without the port.
    std::string addressText() const;

    const sockaddr *data() const { return reinterpret_cast<const sockaddr *>(&m_storage); }
    socklen_t size() const { return m_size; }

private:
    sockaddr_storage m_storage {};
    socklen_t m_size = 0;
};

} // namespace faketv
