/*
 * Occupies a port by binding an IPv4 stream socket and never listening on it. It records the port
 * the kernel actually assigned, so binding port 0 reports the chosen one.
 */
#include "resetting_port.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace faketv {

ResettingPort::~ResettingPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ResettingPort::bind(const SocketAddress &address)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    std::optional<SocketAddress> bound;
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(m_fd, address.data(), address.size()) != 0
        || !(bound = SocketAddress::ofSocket(m_fd))) {
        // errno from whichever call failed. An opened descriptor stays in m_fd and is closed by
        // the destructor.
        m_error = std::strerror(errno);
        return false;
    }
    m_port = bound->port();
    return true;
}

} // namespace faketv
