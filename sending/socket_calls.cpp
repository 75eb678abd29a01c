#include "socket_calls.h"

#include <cerrno>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

ConnectStart startConnect(
    std::uint32_t address, std::uint16_t port, std::string_view line, std::string_view lineEnd)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {-1, errno, true};
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0)
        return {fd, 0, true};
    if (errno != EINPROGRESS)
        return {fd, errno, true};
    // The send is the look: a handshake still under way refuses it without
    // taking anything (EAGAIN); any other error is the connect's, which the
    // send has just collected.
    const int sendError = sendLine(fd, line, lineEnd);
    if (sendError == EAGAIN || sendError == EWOULDBLOCK)
        return {fd, 0, false};
    return {fd, sendError, true, sendError == 0};
}

int connectError(int fd)
{
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0)
        return errno;
    return socketError;
}

int sendLine(int fd, std::string_view line, std::string_view lineEnd)
{
    // Both pieces in one call, as one line, without copying them together.
    iovec pieces[2] = {
        {const_cast<char *>(line.data()), line.size()},
        {const_cast<char *>(lineEnd.data()), lineEnd.size()},
    };
    msghdr message {};
    message.msg_iov = pieces;
    message.msg_iovlen = 2;
    // MSG_NOSIGNAL: a TV that hung up must not kill the program with SIGPIPE.
    return ::sendmsg(fd, &message, MSG_NOSIGNAL) < 0 ? errno : 0;
}

int sendLineOnce(int fd, bool &sentWithConnect, std::string_view line, std::string_view lineEnd)
{
    return std::exchange(sentWithConnect, false) ? 0 : sendLine(fd, line, lineEnd);
}

int shutdownWrite(int fd)
{
    return ::shutdown(fd, SHUT_WR) != 0 ? errno : 0;
}

AnswerPiece readAnswer(int fd, char *buffer, std::size_t room)
{
    AnswerPiece piece;
    while (piece.size < room) {
        const ssize_t count = ::recv(fd, buffer + piece.size, room - piece.size, 0);
        if (count < 0) {
            // A reset connection has nothing more to say.
            piece.ended = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            break;
        }
        if (count == 0) {
            piece.ended = true;
            break;
        }
        piece.size += static_cast<std::size_t>(count);
    }
    return piece;
}
