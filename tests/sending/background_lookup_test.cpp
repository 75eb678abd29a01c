// Lookups on a thread of their own, answering through a socket: the answer
// comes only once the lookup is over, and a lookup nobody waits for any
// more ends on its own. Every wait is bounded.

#include "background_lookup.h"
#include "lookup_gate.h"
#include "send_steps.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

bool readable(int fd, int timeoutMs)
{
    pollfd ready {fd, POLLIN, 0};
    return ::poll(&ready, 1, timeoutMs) == 1;
}

TEST(BackgroundLookup, TheAnswerComesThroughTheSocketOnceTheLookupIsOver)
{
    const struct {
        const char *what;
        LookupResult answer;
    } cases[] = {
        {"an address", {htonl(INADDR_LOOPBACK)}},
        {"a zero found is still found", {0u}},
        {"not found", {std::nullopt, NameNotFoundError}},
        {"failed", {std::nullopt, NameLookupFailedError}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LookupGate gate;
        const int fd = startBackgroundLookup(gate.lookup(c.answer));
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
    LookupGate gate;
    const int abandoned = startBackgroundLookup(gate.lookup({htonl(INADDR_LOOPBACK)}));
    ASSERT_GE(abandoned, 0);
    ASSERT_TRUE(gate.waitAsked(1));
    ::close(abandoned);
    gate.open();
    ASSERT_TRUE(gate.waitAnswered(1));

    const int next = startBackgroundLookup(gate.lookup({htonl(INADDR_LOOPBACK + 1)}));
    ASSERT_TRUE(readable(next, 5000));
    EXPECT_EQ(readLookupAnswer(next).number, htonl(INADDR_LOOPBACK + 1));
    ::close(next);
}

// Only names the hosts file or the resolver library answer: no query may
// leave the machine.
TEST(LookUpIpv4Address, AsksTheSystemResolver)
{
    EXPECT_EQ(lookUpIpv4Address("localhost").number, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(lookUpIpv4Address("127.0.0.2").number, htonl(INADDR_LOOPBACK + 1));
}

} // namespace
