#pragma once

#include "socket_address.h"
#include "tv_answers.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <poll.h>

namespace faketv {

// Serves connections one after another: answers each as its answer mode
// says once bytes arrive, reads it until the peer closes, decodes what
// arrived and writes one report line. A peer that sends too much or never
// closes gets an error line, so one bad client cannot stall the next.
// Connections that arrive meanwhile are accepted and read into a queue, so
// lines come out in the order the connections were accepted.
//
// It owns no loop: the caller's poll() loop asks which descriptors to watch
// and by when to come back, and hands over what poll() reported.
class FakeTvServer {
public:
    using Clock = std::chrono::steady_clock;
    using LineWriter = std::function<void(const std::string &line)>;

    // Bounds for one connection. A packet is a few hundred bytes.
    static constexpr std::size_t MaxConnectionBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds ConnectionTimeout {5000};
    // Connections accepted behind the one being judged, and the kernel's
    // queue behind those: bounded, so a flood cannot exhaust descriptors.
    static constexpr std::size_t MaxWaitingConnections = 30;
    static constexpr int Backlog = 50;

    // writeLine gets each report line without its line break.
    FakeTvServer(LineWriter writeLine, AnswerMode mode, std::chrono::milliseconds questionDelay);
    FakeTvServer(const FakeTvServer &) = delete;
    FakeTvServer &operator=(const FakeTvServer &) = delete;
    ~FakeTvServer();

    // Port 0 in the address picks a free one; address() then holds it.
    bool listen(const SocketAddress &address);
    const std::string &errorString() const { return m_error; }
    const SocketAddress &address() const { return m_address; }

    // One round of the caller's loop: appends the descriptors to watch,
    // then takes what poll() reported for exactly those.
    void watch(std::vector<pollfd> &fds);
    void handle(std::span<const pollfd> fds, Clock::time_point now);
    // When handle() must run again even if no descriptor becomes ready.
    std::optional<Clock::time_point> nextDeadline() const;

private:
    struct Connection {
        std::uint64_t id = 0;
        int fd = -1; // -1 once the PC has closed and the descriptor with it
        std::string received;
        std::string error; // why reading failed, if it did
    };
    // An answer the TV's user gives later, through a duplicate descriptor
    // that keeps the connection open until then.
    struct LaterAnswer {
        Clock::time_point due;
        int fd = -1;
        std::string bytes;
    };

    Connection *findConnection(std::uint64_t id);
    void acceptWaiting(Clock::time_point now);
    void readFrom(Connection &connection);
    void settle(Clock::time_point now);
    bool judgeCurrent(Clock::time_point now);
    void answerCurrent(Clock::time_point now);
    void finish(const std::string &line);
    void fireTimers(Clock::time_point now);

    LineWriter m_writeLine;
    AnswerMode m_answerMode;
    std::chrono::milliseconds m_questionDelay;
    int m_listenFd = -1;
    bool m_acceptPaused = false;
    SocketAddress m_address;
    std::string m_error;
    // The front is the connection being judged; the rest wait behind it.
    std::deque<Connection> m_connections;
    std::uint64_t m_lastId = 0;
    std::vector<std::uint64_t> m_watched; // connection ids in watch() order
    std::optional<Clock::time_point> m_deadline; // of the front connection
    bool m_answeredCurrent = false;
    bool m_questionAnswered = false;
    std::vector<LaterAnswer> m_laterAnswers;
};

} // namespace faketv
