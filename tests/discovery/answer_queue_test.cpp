// The turns of devices that answered: which end gives the next one, and
// which entries are let go.

#include "answer_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Everything the queue gives, in turn, of the addresses waiting; each
// address taken waits no more.
std::vector<Ipv4> drain(AnswerQueue &queue, std::set<Ipv4> waiting)
{
    std::vector<Ipv4> taken;
    for (int i = 0; i < 1000; ++i) {
        const std::optional<Ipv4> next
            = queue.take([&](Ipv4 address) { return waiting.contains(address); });
        if (!next)
            break;
        taken.push_back(*next);
        waiting.erase(*next);
    }
    return taken;
}

TEST(AnswerQueue, TurnsGoRoundTheNewestRendererTheNewestAndTheOldest)
{
    const struct {
        const char *what;
        std::vector<Ipv4> answers; // in the order they came
        std::vector<Ipv4> renderers; // of those
        std::vector<Ipv4> taken;
    } cases[] = {
        {"no renderer: newest and oldest by turns", {1, 2, 3, 4, 5}, {}, {5, 1, 4, 2, 3}},
        {"a late renderer first", {1, 2, 3, 4, 5}, {3}, {3, 5, 1, 4, 2}},
        {"renderers newest first, each once", {1, 2, 3, 4, 5, 6}, {2, 4}, {4, 6, 1, 2, 5, 3}},
        {"nothing queued", {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AnswerQueue queue;
        for (const Ipv4 address : c.answers) {
            queue.pushAnswer(address);
            if (std::find(c.renderers.begin(), c.renderers.end(), address) != c.renderers.end())
                queue.pushRenderer(address);
        }
        EXPECT_EQ(drain(queue, {c.answers.begin(), c.answers.end()}), c.taken);
    }
}

// A forged crowd on both sides of a TV's answer delays it; its answer as
// a renderer still comes first, as long as the crowd forges none.
TEST(AnswerQueue, ARendererAnswerAmidACrowdHasTheFirstTurn)
{
    AnswerQueue queue;
    std::set<Ipv4> waiting;
    for (Ipv4 address = 100; address < 1100; ++address) {
        queue.pushAnswer(address);
        waiting.insert(address);
        if (address == 600)
            queue.pushRenderer(address);
    }
    EXPECT_EQ(queue.take([&](Ipv4 address) { return waiting.contains(address); }), 600u);
}

TEST(AnswerQueue, AddressesNoLongerWaitingAreSkippedAndEachIsGivenOnce)
{
    AnswerQueue queue;
    for (const Ipv4 address : {1u, 2u, 3u, 4u})
        queue.pushAnswer(address);
    queue.pushRenderer(2);
    // 2 and 4 were checked meanwhile (a probe took them).
    EXPECT_EQ(drain(queue, {1, 3}), (std::vector<Ipv4> {3, 1}));
    // Given once: wanted again, they do not come back.
    EXPECT_EQ(drain(queue, {1, 3}), std::vector<Ipv4> {});
}

} // namespace
