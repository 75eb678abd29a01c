/*
 * Starts a non-blocking TCP connect and later reads its result. startTcpConnect returns the socket
 * while the connect is still pending. connectOutcome reads SO_ERROR once the caller sees the
 * socket writable.
 */
#include "tcp_connect.h"

#include "socket_address.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

int startTcpConnect(Ipv4 address, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in peer = socketAddress(address, port);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0
        || errno == EINPROGRESS)
        return fd;
    ::close(fd);
    return -1;
}

int connectOutcome(int fd)
{
    int socketError = 0;
    socklen_t length = sizeof socketError;
    // When getsockopt itself fails, its own errno is returned as the outcome.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0)
        return errno;
    return socketError;
}
