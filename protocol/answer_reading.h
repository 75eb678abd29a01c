#pragma once

#include "answer_decoder.h"
#include "send_steps.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Reads the TV's answers off the connections of packets already sent, each
// until its first final answer, the TV's close, or the time given to it:
// 1 s, or 30 s for the final answer once the TV asks its user. Never more
// than a few at once: a burst of clicks must not pile up connections. Only
// the rule: the caller owns the connections and closes what it is told.
class AnswerReading {
public:
    // When a ninth would start, the oldest is closed.
    static constexpr std::size_t MaxReaders = 8;
    static constexpr std::chrono::milliseconds AnswerWait {1000};
    static constexpr std::chrono::milliseconds QuestionWait {30000};

    // What one piece of a connection's answer did.
    struct Heard {
        // Asking at most once per piece, then the first final answer.
        std::vector<TvAnswer> told;
        bool closed = false;
    };

    // How long a final answer is waited for after the TV asked its user.
    void setQuestionWait(std::chrono::milliseconds wait) { m_questionWait = wait; }
    // Starts reading `id`; the connection closed to make room for it, if any.
    std::optional<ConnectionId> start(ConnectionId id, SendTime now);
    Heard feed(ConnectionId id, std::string_view bytes, bool ended, SendTime now);
    // The connections whose time is up at `now`, closed.
    std::vector<ConnectionId> expire(SendTime now);
    std::size_t room(ConnectionId id) const;
    std::optional<SendTime> nextDeadline() const;
    std::size_t count() const;

private:
    struct Reader {
        bool open = false;
        ConnectionId id = 0;
        AnswerDecoder decoder;
        SendTime deadline;
        std::uint64_t startOrder = 0;
    };

    Reader *find(ConnectionId id);
    const Reader *find(ConnectionId id) const;
    Reader &takeReader(std::optional<ConnectionId> &closedOldest);

    std::array<Reader, MaxReaders> m_readers;
    std::uint64_t m_started = 0;
    std::chrono::milliseconds m_questionWait = QuestionWait;
};
