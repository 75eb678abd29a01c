#pragma once

// The words between the sending machine and whatever runs it: what the
// machine asks to be done (look up, connect, send, shut down, watch, close),
// what it reports (the states a status view shows, each packet's result, the
// TV's answers), and what the runner tells it back. The machine itself does
// no I/O and reads no clock: the runner (a poll() loop, Qt's event loop, a
// test's script) does the I/O and passes the time in with every event.

#include "tv_answer.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

using SendClock = std::chrono::steady_clock;
using SendTime = SendClock::time_point;

// Names one connection (its lookup, its socket, later its answer) for as
// long as the machine lives; never used twice.
using ConnectionId = std::uint64_t;

// What a host text and its name lookup can fail with, told like an errno
// but apart from every one (errno values are positive): a connect's own
// EADDRNOTAVAIL means this PC ran out of local ports, and is not to be
// taken for a TV's name the resolver does not know. The window shows the
// number after "hata_"; socket_errors.h has the words for each.
inline constexpr int NoAddressError = -1; // empty, a malformed dotted quad, a control character
inline constexpr int NameNotFoundError = -2; // the resolver knows no IPv4 address for the name
inline constexpr int NameLookupFailedError = -3; // no name server gave an answer
inline constexpr int NameLookupTimedOutError = -4; // none within the connect timeout

// Where a packet goes, and how long its connection attempt (name lookup
// included) may take. Read anew for every packet.
struct AttemptTarget {
    std::string host;
    std::string port;
    std::chrono::milliseconds connectTimeout {3000};
    friend bool operator==(const AttemptTarget &, const AttemptTarget &) = default;
};

// What the sender is doing: sending, with how many packets wait behind the
// attempt under way, or idle, with how many were dropped since it was last
// idle.
struct SendingActivity {
    bool sending = false;
    std::size_t held = 0;
    std::size_t notSent = 0;
    friend bool operator==(const SendingActivity &, const SendingActivity &) = default;
};

// What the runner is asked to do.
namespace SendDo {

// Find the IPv4 address of `host` and the number of `port`; answer with
// lookedUp(), connectFailed() (NoAddressError, NameNotFoundError or
// NameLookupFailedError) or portNotFound().
struct LookUp {
    ConnectionId id = 0;
    std::string host;
    std::string port;
    friend bool operator==(const LookUp &, const LookUp &) = default;
};
// Open a socket and connect it without waiting; answer with connected() or
// connectFailed(). `line` is what the SendLine after connected() will
// carry. A runner whose connect is already over when the call returns (a TV
// on this machine, as a rule) may send it at once, without first waiting for
// the socket to turn writable: it then answers connected() and, at that
// SendLine, sent() with the result it had. The view stays valid until the
// next event.
struct Connect {
    ConnectionId id = 0;
    std::uint32_t address = 0; // network byte order
    std::uint16_t port = 0;
    std::string_view line;
    friend bool operator==(const Connect &, const Connect &) = default;
};
// Send the line and then LineEnd in one call; answer with sent(). The view
// stays valid until the next event.
struct SendLine {
    static constexpr std::string_view LineEnd = "\r\n";
    ConnectionId id = 0;
    std::string_view line;
    friend bool operator==(const SendLine &, const SendLine &) = default;
};
// Shut the sending half down, so the TV sees the packet end, and keep the
// socket for the answer; answer with shutDown().
struct ShutdownWrite {
    ConnectionId id = 0;
    friend bool operator==(const ShutdownWrite &, const ShutdownWrite &) = default;
};
// Tell answerArrived() whenever the socket has something to say.
struct Watch {
    ConnectionId id = 0;
    friend bool operator==(const Watch &, const Watch &) = default;
};
// Forget the connection: a lookup under way is abandoned (its result never
// told), the watch ends, the socket is shut down when `shutdownFirst`, then
// closed. Nothing is told back.
struct Close {
    ConnectionId id = 0;
    bool shutdownFirst = false;
    friend bool operator==(const Close &, const Close &) = default;
};

} // namespace SendDo

// What the machine reports, in the order it happened.
namespace SendReport {

// An attempt begins towards this TV.
struct Target {
    AttemptTarget target;
    friend bool operator==(const Target &, const Target &) = default;
};
// How the last packet's send ended.
struct Outcome {
    bool sent = false;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};
// The connection to `host` (as the target gave it) stands when errorCode is
// 0; otherwise an attempt's first failure, with the system's error code
// (errno, ETIMEDOUT for a connect not over in time) or one of the lookup's
// errors above (NameLookupTimedOutError for a lookup not over in time).
struct Connection {
    std::string host;
    int errorCode = 0;
    friend bool operator==(const Connection &, const Connection &) = default;
};
// Told only on a change.
struct Activity {
    SendingActivity activity;
    friend bool operator==(const Activity &, const Activity &) = default;
};
// The port text is neither a service name the system knows nor a number:
// the attempt is over without outcome or connection, the packets held behind
// it dropped.
struct PortError {
    std::string portText;
    friend bool operator==(const PortError &, const PortError &) = default;
};
// What the TV answered on one of the packets' connections.
struct Answer {
    TvAnswer answer = TvAnswer::Allowed;
    friend bool operator==(const Answer &, const Answer &) = default;
};
// One packet's attempt is over. `errorCode` is its first error, 0 when none;
// `host` as the target gave it, not the address.
struct PacketDone {
    bool sent = false;
    std::string host;
    int errorCode = 0;
    friend bool operator==(const PacketDone &, const PacketDone &) = default;
};
// A connection's answer reading ended: a final answer, the TV's close, its
// time up, or made room for a newer one.
struct ReaderClosed {
    friend bool operator==(const ReaderClosed &, const ReaderClosed &) = default;
};

} // namespace SendReport

using SendStep = std::variant<SendDo::LookUp, SendDo::Connect, SendDo::SendLine,
    SendDo::ShutdownWrite, SendDo::Watch, SendDo::Close, SendReport::Target, SendReport::Outcome,
    SendReport::Connection, SendReport::Activity, SendReport::PortError, SendReport::Answer,
    SendReport::PacketDone, SendReport::ReaderClosed>;

// What a runner tells a machine and asks of it. Every event carries the
// time it was seen at; events about a connection the machine no longer
// wants are ignored, so a runner may tell them late.
class SendEvents {
public:
    virtual void lookedUp(ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now)
        = 0;
    // The lookup or the connect failed: an errno, or one of the lookup's
    // errors above.
    virtual void connectFailed(ConnectionId id, int errorCode, SendTime now) = 0;
    virtual void portNotFound(ConnectionId id, SendTime now) = 0;
    virtual void connected(ConnectionId id, SendTime now) = 0;
    // 0, or the errno of the failed send.
    virtual void sent(ConnectionId id, int errorCode, SendTime now) = 0;
    // 0, or the errno of the failed shutdown.
    virtual void shutDown(ConnectionId id, int errorCode, SendTime now) = 0;
    // Bytes read from a watched connection, at most answerRoom() in all, and
    // whether it ended (the TV closed its side or the read failed).
    virtual void answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now)
        = 0;
    // How many more bytes the connection's reader takes: 0 once it needs
    // no more, or when it is not read at all.
    virtual std::size_t answerRoom(ConnectionId id) const = 0;
    // The time passed; call at the latest at nextWake().
    virtual void wake(SendTime now) = 0;
    virtual std::optional<SendTime> nextWake() const = 0;
    // The next thing to do or to report, in order; nothing once all is done.
    virtual std::optional<SendStep> nextStep() = 0;

protected:
    ~SendEvents() = default;
};
