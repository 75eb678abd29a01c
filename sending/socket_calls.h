#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The socket calls both sending loops make for a sending machine, on
// non-blocking IPv4 stream sockets. Each answers with 0 or an errno, as the
// machine is told.

// A connect begun without waiting.
struct ConnectStart {
    int fd = -1; // -1 when no socket could be made
    int errorCode = 0; // once over: 0 when connected, or an errno
    bool over = false; // false while the handshake goes on: wait until writable
    bool lineSent = false; // over and connected, and the line sent
};

// `address` in network byte order. When the handshake is over on return (a
// TV on this machine, as a rule), `line` and then `lineEnd` are sent at
// once, sparing a look at the socket per packet; while it goes on, they are
// the caller's to send once the socket turns writable.
ConnectStart startConnect(
    std::uint32_t address, std::uint16_t port, std::string_view line, std::string_view lineEnd);
// The connect's outcome once the socket is writable.
int connectError(int fd);
// The line and then `lineEnd`, in one call.
int sendLine(int fd, std::string_view line, std::string_view lineEnd);
// As sendLine(), unless startConnect() sent the line already: then 0, once
// (`sentWithConnect` is cleared).
int sendLineOnce(int fd, bool &sentWithConnect, std::string_view line, std::string_view lineEnd);
// The TV sees the packet end just as when the whole socket is shut down.
int shutdownWrite(int fd);

// What one read of an answer gave.
struct AnswerPiece {
    std::size_t size = 0;
    bool ended = false; // the TV closed its side, or the connection failed
};

// Reads into `buffer` until it holds `room` bytes or nothing more waits.
AnswerPiece readAnswer(int fd, char *buffer, std::size_t room);
