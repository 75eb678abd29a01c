// Name lookups off the event loop's thread: results come back through the
// event loop, and an abandoned lookup's result never reaches anyone.

#include "event_loop.h"
#include "name_lookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// A resolver that answers only when the test lets it, from the lookup's thread.
class GatedResolver {
public:
    NameLookup::Resolver resolver()
    {
        return [state = m_state](const QByteArray &name) {
            std::unique_lock lock(state->mutex);
            state->asked << name;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
            ++state->answered;
            state->changed.notify_all();
            return Ipv4Result(htonl(INADDR_LOOPBACK));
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
        return waitFor([&] { return m_state->asked.size() >= count; });
    }
    bool waitAnswered(int count)
    {
        return waitFor([&] { return m_state->answered >= count; });
    }
    QByteArrayList asked() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->asked;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        QByteArrayList asked;
        int answered = 0;
        bool open = false;
    };
    template <typename Condition> bool waitFor(Condition condition)
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(5), condition) || condition();
    }

    // Shared with the lookup threads, which may outlive the test's objects.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST(NameLookup, TheResultArrivesThroughTheEventLoop)
{
    GatedResolver gate;
    NameLookup lookup(gate.resolver());
    std::optional<Ipv4Result> result;
    lookup.start(u"tv.example"_s, [&](Ipv4Result address) { result = address; });
    gate.open();
    ASSERT_TRUE(gate.waitAnswered(1));
    EXPECT_FALSE(result.has_value()); // not from the lookup's thread
    ASSERT_TRUE(runEventsUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, Ipv4Result(htonl(INADDR_LOOPBACK)));
    EXPECT_FALSE(lookup.isRunning());
}

TEST(NameLookup, AnAbandonedOrReplacedLookupsResultIsDropped)
{
    GatedResolver gate;
    NameLookup lookup(gate.resolver());
    QByteArrayList delivered;
    lookup.start(u"abandoned.example"_s, [&](Ipv4Result) { delivered << "abandoned"; });
    ASSERT_TRUE(gate.waitAsked(1));
    lookup.abandon();
    lookup.start(u"replaced.example"_s, [&](Ipv4Result) { delivered << "replaced"; });
    lookup.start(u"wanted.example"_s, [&](Ipv4Result) { delivered << "wanted"; });
    gate.open();
    ASSERT_TRUE(gate.waitAnswered(3));
    ASSERT_TRUE(runEventsUntil([&] { return !delivered.isEmpty(); }));
    runEventsUntil([] { return false; }, 100); // let any stray result arrive
    EXPECT_EQ(delivered, QByteArrayList {"wanted"});
}

TEST(NameLookup, ALookupMayOutliveItsObject)
{
    GatedResolver gate;
    bool delivered = false;
    {
        NameLookup lookup(gate.resolver());
        lookup.start(u"slow.example"_s, [&](Ipv4Result) { delivered = true; });
        ASSERT_TRUE(gate.waitAsked(1));
    } // gone while its thread still waits for the resolver
    gate.open();
    ASSERT_TRUE(gate.waitAnswered(1));
    runEventsUntil([] { return false; }, 100);
    EXPECT_FALSE(delivered);
}

TEST(NameLookup, InternationalNamesReachTheResolverInAsciiForm)
{
    GatedResolver gate;
    gate.open();
    NameLookup lookup(gate.resolver());
    bool done = false;
    lookup.start(u"fernseher.bücher.example"_s, [&](Ipv4Result) { done = true; });
    ASSERT_TRUE(runEventsUntil([&] { return done; }));
    EXPECT_EQ(gate.asked(), QByteArrayList {"fernseher.xn--bcher-kva.example"});
}

// Only names the hosts file or the resolver library answer: no query may
// leave the machine. Names that resolve nowhere are tried end to end, in a
// network namespace of their own.
TEST(FirstIpv4Address, AsksTheSystemResolver)
{
    EXPECT_EQ(firstIpv4Address("localhost"), Ipv4Result(htonl(INADDR_LOOPBACK)));
    EXPECT_EQ(firstIpv4Address("127.0.0.2"), Ipv4Result(htonl(INADDR_LOOPBACK + 1)));
}

} // namespace
