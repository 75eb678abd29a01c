// Lookups on a thread of their own, answering through a socket: the answer
// comes only once the lookup is over, and a lookup nobody waits for any
// more ends on its own. Every wait is bounded.

#include "background_lookup.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A lookup that answers only when the test lets it, from the lookup's thread.
class GatedJob {
public:
    LookupJob job(std::optional<std::uint32_t> answer)
    {
        return [state = m_state, answer] {
            std::unique_lock lock(state->mutex);
            ++state->asked;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
            ++state->answered;
            state->changed.notify_all();
            return answer;
        };
    }
    void open()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    // Bounded: false when the lookups did not get that far in time.
    bool waitAsked(int count)
    {
        return waitFor([&] { return m_state->asked >= count; });
    }
    bool waitAnswered(int count)
    {
        return waitFor([&] { return m_state->answered >= count; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        int answered = 0;
        bool open = false;
    };
    template <typename Condition> bool waitFor(Condition condition)
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, 5s, condition);
    }

    // Shared with the lookup threads, which may outlive the test's objects.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

bool readable(int fd, int timeoutMs)
{
    pollfd ready {fd, POLLIN, 0};
    return ::poll(&ready, 1, timeoutMs) == 1;
}

TEST(BackgroundLookup, TheAnswerComesThroughTheSocketOnceTheLookupIsOver)
{
    const struct {
        const char *what;
        std::optional<std::uint32_t> answer;
    } cases[] = {
        {"an address", htonl(INADDR_LOOPBACK)},
        {"a zero found is still found", 0u},
        {"nothing found", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GatedJob gate;
        const int fd = startBackgroundLookup(gate.job(c.answer));
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(gate.waitAsked(1));
        EXPECT_FALSE(readable(fd, 50)); // nothing while the lookup waits
        gate.open();
        ASSERT_TRUE(readable(fd, 5000));
        EXPECT_EQ(readLookupAnswer(fd), c.answer);
        ::close(fd);
    }
}

// The caller closes its end while the lookup still waits, as a sender does
// when the attempt is given up: the thread's late answer goes nowhere and
// harms no one (no SIGPIPE), and a new lookup works as ever.
TEST(BackgroundLookup, AnAbandonedLookupEndsOnItsOwn)
{
    GatedJob gate;
    const int abandoned = startBackgroundLookup(gate.job(htonl(INADDR_LOOPBACK)));
    ASSERT_GE(abandoned, 0);
    ASSERT_TRUE(gate.waitAsked(1));
    ::close(abandoned);
    gate.open();
    ASSERT_TRUE(gate.waitAnswered(1));

    const int next = startBackgroundLookup(gate.job(htonl(INADDR_LOOPBACK + 1)));
    ASSERT_TRUE(readable(next, 5000));
    EXPECT_EQ(readLookupAnswer(next), htonl(INADDR_LOOPBACK + 1));
    ::close(next);
}

// Only names the hosts file or the resolver library answer: no query may
// leave the machine.
TEST(LookUpIpv4Address, AsksTheSystemResolver)
{
    EXPECT_EQ(lookUpIpv4Address("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(lookUpIpv4Address("127.0.0.2"), htonl(INADDR_LOOPBACK + 1));
}

} // namespace
