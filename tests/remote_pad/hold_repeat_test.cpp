/*
 * Tests HoldRepeat, which decides when a held key is sent again. Each case feeds a fresh instance
 * a script of presses, releases and polls in order, and compares each answer of due() with the
 * expected key or with nothing. The tables pin the timing: a first repeat 500 ms after the press,
 * then one every 200 ms. They also check that a waiting packet delays a repeat rather than
 * queueing it, and that some keys never repeat. Two further tests check the wake-up time
 * nextCheck() reports, and sweep release times to show that no repeat ever follows a release.
 */
#include "hold_repeat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Millis = HoldRepeat::Millis;

// One thing that happens to the rule, and what it must answer.
struct Step {
    // Says which HoldRepeat call run() makes; only Due steps are checked against an answer.
    enum Kind { Press, Release, Due } kind;
    Millis at {};
    std::string key = "KEY_VOLUP"; // pressed or released; for Due, ignored
    bool sending = false; // for Due: an earlier packet still waits
    // An empty optional means due() must send nothing at that time.
    std::optional<std::string> expected {}; // for Due: the key sent again
};

Step press(const std::string &key, Millis at)
{
    return {Step::Press, at, key};
}
Step release(const std::string &key, Millis at)
{
    return {Step::Release, at, key};
}
// due() ignores the key, so the field's default is passed; sending defaults to false, meaning no
// earlier packet waits.
Step due(Millis at, std::optional<std::string> expected, bool sending = false)
{
    return {Step::Due, at, "KEY_VOLUP", sending, std::move(expected)};
}

struct Case {
    std::string name;
    std::vector<Step> steps;
};

// The rule's whole answer to the steps: what due() sent, at which time.
void run(const Case &c)
{
    // A new HoldRepeat per case keeps one case's hold from leaking into the next; the expected
    // answers depend on the steps running in the listed order.
    HoldRepeat repeat;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        switch (step.kind) {
        case Step::Press:
            repeat.press(step.key, step.at);
            break;
        case Step::Release:
            // release() takes only the key, so a Release step's time just makes the table
            // readable.
            repeat.release(step.key);
            break;
        case Step::Due:
            // The case name, step index and time locate a failing row in the table.
            EXPECT_EQ(repeat.due(step.at, step.sending), step.expected)
                << c.name << ", step " << i << " at " << step.at.count() << " ms";
            break;
        }
    }
}

const std::string Vol = "KEY_VOLUP";
const std::string Up = "KEY_UP";

TEST(HoldRepeat, TableOfHolds)
{
    // Worked timing: a wake-up at 510 ms sends, and the next repeat is still due at 700 ms. A
    // packet waiting at 500 and 520 ms defers the send to 540 ms, and the next repeat then falls
    // at 740 ms, 200 ms after that send.
    const std::vector<Case> cases {
        {"first repeat after 500 ms, then every 200 ms",
            {press(Vol, 0ms), due(0ms, {}), due(499ms, {}), due(500ms, Vol), due(699ms, {}),
                due(700ms, Vol), due(900ms, Vol), due(1100ms, Vol)}},
        {"nothing after the release",
            {press(Up, 0ms), due(500ms, Up), release(Up, 650ms), due(700ms, {}), due(900ms, {}),
                due(10s, {})}},
        {"released before the first repeat: one packet only",
            {press(Vol, 0ms), release(Vol, 100ms), due(500ms, {}), due(700ms, {})}},
        {"nothing starts while a packet waits, and no backlog afterwards",
            {press(Vol, 0ms), due(500ms, {}, true), due(520ms, {}, true), due(540ms, Vol),
                due(560ms, {}), due(739ms, {}), due(740ms, Vol)}},
        {"a TV that never answers: nothing, then nothing after the release",
            {press(Vol, 0ms), due(500ms, {}, true), due(520ms, {}, true), release(Vol, 530ms),
                due(540ms, {}), due(3s, {})}},
        {"a late wake-up keeps the beat", {press(Vol, 0ms), due(510ms, Vol), due(700ms, Vol)}},
        {"a very late wake-up sends once, never a burst",
            {press(Vol, 0ms), due(1500ms, Vol), due(1500ms, {}), due(1600ms, {}),
                due(1700ms, Vol)}},
        {"keys that do not repeat send only at the press",
            {press("KEY_5", 0ms), due(500ms, {}), press("KEY_MUTE", 600ms), due(1100ms, {})}},
        {"another key's release does not stop the held one",
            {press(Vol, 0ms), release(Up, 100ms), due(500ms, Vol)}},
        {"a new press ends the hold, whatever the key",
            {press(Vol, 0ms), due(500ms, Vol), press("KEY_1", 600ms), due(700ms, {}),
                due(1100ms, {})}},
        {"pressing another repeating key starts its own count",
            {press(Vol, 0ms), press(Up, 300ms), due(500ms, {}), due(800ms, Up), due(1000ms, Up),
                release(Vol, 1100ms), due(1200ms, Up)}},
    };
    // EXPECT_EQ inside run() reports every failing step of every case instead of stopping at the
    // first.
    for (const Case &c : cases)
        run(c);
}

TEST(HoldRepeat, AsksToBeWokenOnlyWhileAKeyIsHeld)
{
    // Trace: a press at 1000 ms asks for a wake-up at 1500 ms. A send then moves it to 1700 ms,
    // and a waiting packet at 1700 ms asks to be woken again after BusyRecheck.
    HoldRepeat repeat;
    EXPECT_EQ(repeat.nextCheck(), std::nullopt);
    repeat.press("KEY_CHDOWN", 1000ms);
    EXPECT_EQ(repeat.nextCheck(), 1500ms);
    repeat.due(1500ms, false);
    EXPECT_EQ(repeat.nextCheck(), 1700ms);
    repeat.due(1700ms, true);
    EXPECT_EQ(repeat.nextCheck(), 1700ms + HoldRepeat::BusyRecheck);
    repeat.releaseAll();
    EXPECT_EQ(repeat.nextCheck(), std::nullopt);
    repeat.press("KEY_STOP", 2000ms);
    // A key that does not repeat needs no wake-up at all.
    EXPECT_EQ(repeat.nextCheck(), std::nullopt);
}

// Whatever the timing of the release and of the TV's answers, no repeat
// starts after the release: the 250 ms the user may see is never used.
TEST(HoldRepeat, NoPacketAfterAnyRelease)
{
    // 151 release times from 0 to 1500 ms, each with the TV answering and not, give 302 runs, each
    // polled every 10 ms up to 3 s.
    for (int releaseAt = 0; releaseAt <= 1500; releaseAt += 10) {
        for (const bool tvAnswers : {true, false}) {
            HoldRepeat repeat;
            repeat.press(Vol, 0ms);
            for (Millis now = 0ms; now <= 3s; now += 10ms) {
                if (now == Millis(releaseAt))
                    repeat.release(Vol);
                // When the TV never answers, every poll after 500 ms reports a packet still
                // waiting.
                const std::optional<std::string> sent = repeat.due(now, !tvAnswers && now > 500ms);
                // Repeats before the release are allowed; only polls at or after it must send
                // nothing.
                if (now >= Millis(releaseAt)) {
                    // ASSERT ends the test at the first failure, so one fault does not flood the
                    // output across all runs.
                    ASSERT_EQ(sent, std::nullopt) << releaseAt << " " << now.count();
                }
            }
        }
    }
}

} // namespace
