// The order, pauses and stops of telequill-send's sends, told by script what
// the network did and when.

#include "send_arguments.h"
#include "send_machine.h"
#include "send_script.h"
#include "send_sequence.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Fixture for the send tests: makeSequence builds a fresh machine, sequence and script, and each
// test then drives time and network events through the script; errors collects every line the
// sequence reports.
class SendSequenceTest : public ::testing::Test {
protected:
    // A sequence of packets named after their bytes.
    void makeSequence(const Lines &packets, std::chrono::milliseconds delay = 0ms)
    {
        // Each step carries the packet text in both of its fields, so the expected sent lines and
        // error lines can be written with the key names alone.
        std::vector<SendSequence::Step> steps;
        for (const std::string &packet : packets)
            steps.push_back({packet, packet});
        machine = std::make_unique<SendMachine>([this] { return target; });
        sequence = std::make_unique<SendSequence>(
            *machine, steps, delay, [this](const std::string &line) { errors.push_back(line); });
        script = std::make_unique<SendScript>(*sequence);
        // Cleared after construction so that a case loop, which calls makeSequence again for each
        // case, starts every case with an empty error list.
        errors.clear();
    }
    void start()
    {
        // Start runs inside script->tell at the script's current time, the same way portNotFound
        // is given to the sequence below.
        script->tell([&] { sequence->start(script->now); });
    }

    // The 1500 ms in the third field is the span after which the failure cases below see a lookup
    // or a connect timeout.
    AttemptTarget target {"tv.example", "55000", 1500ms};
    std::unique_ptr<SendMachine> machine;
    std::unique_ptr<SendSequence> sequence;
    std::unique_ptr<SendScript> script;
    Lines errors;
};

// Trace: start makes one attempt; neither the lookup nor the send starts a second. Only after
// AnswerWait passes in silence do KEY_B and KEY_C go, each once the one before has succeeded.
TEST_F(SendSequenceTest, SendsEachPacketAfterTheOneBeforeWasSent)
{
    makeSequence({"KEY_A", "KEY_B", "KEY_C"});
    start();
    EXPECT_EQ(script->attempts(), 1u); // the next waits for this one
    script->lookUp();
    EXPECT_EQ(script->attempts(), 1u);
    script->succeed();
    EXPECT_EQ(script->attempts(), 1u); // the first packet's answer is awaited
    // Silence for the whole AnswerWait counts as leave to send the rest, as the "silence" case
    // below also shows.
    script->advance(SendSequence::AnswerWait);
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_EQ(script->attempts(), i + 1);
        script->succeed();
    }
    EXPECT_TRUE(sequence->isFinished());
    // Each packet goes out as one line with "\r\n" appended.
    EXPECT_EQ(script->lines, (Lines {"KEY_A\r\n", "KEY_B\r\n", "KEY_C\r\n"}));
    EXPECT_EQ(sequence->exitCode(), ExitCode::Sent);
    EXPECT_TRUE(errors.empty());
    // The later connections are closed unread.
    EXPECT_EQ(script->all<SendDo::Watch>().size(), 1u);
}

// Each case fails KEY_B's attempt in a different way. The single error line has the form "key:
// host: reason", the exit code is SendFailed, and KEY_C is never tried.
TEST_F(SendSequenceTest, TheFirstFailureEndsTheRunAndNamesKeyHostAndError)
{
    const struct {
        const char *what;
        std::function<void(SendScript &)> fail;
        std::string error;
    } cases[] = {
        {"refused",
            [](SendScript &s) {
                s.lookUp();
                s.failConnect(ECONNREFUSED);
            },
            "KEY_B: tv.example: Connection refused"},
        {"timed out connecting",
            [](SendScript &s) {
                s.lookUp();
                // With the lookup done, 1500 ms of silence is a connect timeout. In the next case
                // there is no lookUp first, so the same 1500 ms is a lookup timeout.
                s.advance(1500ms);
            },
            "KEY_B: tv.example: Connection timed out"},
        {"timed out looking up", [](SendScript &s) { s.advance(1500ms); },
            "KEY_B: tv.example: Host name lookup timed out"},
        {"no address", [](SendScript &s) { s.failConnect(NoAddressError); },
            "KEY_B: tv.example: No IPv4 address for this host"},
        {"name not found", [](SendScript &s) { s.failConnect(NameNotFoundError); },
            "KEY_B: tv.example: Host name not found"},
        // Thousands of keys in one run leave every local port in TIME_WAIT.
        {"out of local ports",
            [](SendScript &s) {
                s.lookUp();
                s.failConnect(EADDRNOTAVAIL);
            },
            "KEY_B: tv.example: Cannot assign requested address: this PC ran out of local "
            "addresses or ports"},
        {"send fails", [](SendScript &s) { s.send(EPIPE); }, "KEY_B: tv.example: Broken pipe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeSequence({"KEY_A", "KEY_B", "KEY_C"});
        start();
        // KEY_A succeeds and its answer window passes in silence, so the attempt each case then
        // fails is KEY_B's.
        script->succeed();
        script->advance(SendSequence::AnswerWait);
        ASSERT_EQ(script->attempts(), 2u);
        c.fail(*script);
        EXPECT_TRUE(sequence->isFinished());
        // Sixty seconds is far beyond any timeout or delay used here, which shows that nothing is
        // retried and no later key is started.
        script->advance(60s);
        EXPECT_EQ(script->attempts(), 2u); // KEY_C never tried
        EXPECT_EQ(errors, Lines {c.error});
        EXPECT_EQ(sequence->exitCode(), ExitCode::SendFailed);
    }
}

// The port changes between two attempts. The second lookup uses "bogus", and the error line names
// the key and the port but not the host.
TEST_F(SendSequenceTest, ABadPortMidRunEndsItAsAFailedSend)
{
    makeSequence({"KEY_A", "KEY_B"});
    start();
    target.port = "bogus"; // the settings file changed meanwhile
    script->succeed();
    script->advance(SendSequence::AnswerWait);
    EXPECT_EQ(script->last<SendDo::LookUp>()->port, "bogus");
    // The test reports the unknown port itself, for the attempt that is current at this moment.
    script->tell([&] { sequence->portNotFound(script->attempt(), script->now); });
    EXPECT_TRUE(sequence->isFinished());
    EXPECT_EQ(errors, Lines {"KEY_B: 'bogus' is not a valid port number or service name"});
    EXPECT_EQ(sequence->exitCode(), ExitCode::SendFailed);
}

// Never shorter than asked: a wake-up that comes early must not send before
// its time, and the pause runs from the moment the packet before was sent.
TEST_F(SendSequenceTest, TheDelayIsAMinimumBetweenTwoSendsOnly)
{
    // With a 100 ms delay, the next wake-up is exactly 100 ms after the point where the rest may
    // go. At 99 ms there is still one attempt; at 100 ms the second one starts.
    makeSequence({"KEY_A", "KEY_B", "KEY_C"}, 100ms);
    start();
    script->succeed();
    script->advance(SendSequence::AnswerWait); // no answer: the rest may go
    EXPECT_EQ(script->attempts(), 1u);
    EXPECT_EQ(sequence->nextWake(), script->now + 100ms);
    script->advance(99ms);
    EXPECT_EQ(script->attempts(), 1u);
    script->advance(1ms);
    ASSERT_EQ(script->attempts(), 2u);

    // KEY_B's connection takes 20 ms. The 100 ms count starts when it succeeds, so 99 ms later
    // there are still 2 attempts and the third comes only at 100 ms.
    script->advance(20ms); // the connection takes its time; the pause starts once it is sent
    script->succeed();
    script->advance(99ms);
    EXPECT_EQ(script->attempts(), 2u);
    script->advance(1ms);
    ASSERT_EQ(script->attempts(), 3u);
    // The last send ends the run at once: no wait after it.
    script->succeed();
    EXPECT_TRUE(sequence->isFinished());
    EXPECT_EQ(script->lines.size(), 3u);
    EXPECT_EQ(sequence->exitCode(), ExitCode::Sent);
}

// Only the first connection's answer is awaited, and only it decides.
TEST_F(SendSequenceTest, TheFirstConnectionsAnswerLetsTheRestGoOrEndsTheRun)
{
    // These two lines are what the error callback receives when the TV asks the user to answer and
    // when it refuses.
    const std::string askingLine = "answer the question on the TV at tv.example";
    const std::string refusedLine = "the TV at tv.example refused this PC";
    const struct {
        const char *what;
        std::function<void(SendScript &, ConnectionId)> answer;
        int exitCode;
        Lines errors;
    } cases[] = {
        {"allowed", [&](SendScript &s, ConnectionId id) { s.answer(id, AllowedFrame); },
            ExitCode::Sent, {}},
        {"refused", [&](SendScript &s, ConnectionId id) { s.answer(id, RefusedFrame); },
            ExitCode::Refused, {refusedLine}},
        {"asked twice, then allowed",
            [&](SendScript &s, ConnectionId id) {
                // An asking frame stops the answer wait: even AnswerWait plus 100 ms later the
                // rest has not gone. A second asking frame adds no second asking line.
                s.answer(id, AskingFrame);
                s.advance(SendSequence::AnswerWait + 100ms);
                EXPECT_EQ(s.attempts(), 1u) << "the final answer is awaited";
                s.answer(id, AskingFrame);
                s.answer(id, AllowedFrame);
            },
            ExitCode::Sent, {askingLine}},
        {"asked, then refused",
            [&](SendScript &s, ConnectionId id) {
                s.answer(id, AskingFrame);
                s.answer(id, RefusedFrame);
            },
            ExitCode::Refused, {askingLine, refusedLine}},
        {"asked, and nobody answers",
            [&](SendScript &s, ConnectionId id) {
                // After asking, 29999 ms pass with only the asking line; at 30000 ms the run ends
                // as SendFailed with a second line.
                s.answer(id, AskingFrame);
                s.advance(29999ms);
                EXPECT_EQ(errors.size(), 1u);
                s.advance(1ms);
            },
            ExitCode::SendFailed,
            {askingLine, "nobody answered the question on the TV at tv.example"}},
        {"an acknowledgement, then the TV closes",
            [&](SendScript &s, ConnectionId id) {
                // This two-byte acknowledgement frame, followed by the TV closing the connection,
                // ends as Sent and reports nothing.
                s.answer(id, answerFrame(std::string_view("\x00\x00", 2)));
                s.answer(id, {}, true);
            },
            ExitCode::Sent, {}},
        {"silence",
            [](SendScript &s, ConnectionId) {
                // One millisecond short of AnswerWait still holds the rest back; the last
                // millisecond lets them go.
                s.advance(SendSequence::AnswerWait - 1ms);
                EXPECT_EQ(s.attempts(), 1u);
                s.advance(1ms);
            },
            ExitCode::Sent, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeSequence({"KEY_A", "KEY_B", "KEY_C"});
        start();
        // The first connection's id is kept, because the case's answers go to that connection.
        const ConnectionId first = script->attempt();
        script->succeed();
        EXPECT_EQ(script->lines.size(), 1u); // the rest wait for the answer
        EXPECT_EQ(script->attempts(), 1u);

        c.answer(*script, first);
        // Succeeds each later attempt only while a new one has appeared. After a refusal or a
        // failure no attempt follows, so the loop stops without calling succeed on nothing.
        for (std::size_t i = 1; i < 3 && script->attempts() == i + 1; ++i)
            script->succeed();
        EXPECT_TRUE(sequence->isFinished());
        EXPECT_EQ(sequence->exitCode(), c.exitCode);
        EXPECT_EQ(errors, c.errors);
        // Only a Sent run gets all three lines out; every other outcome stops after the first.
        EXPECT_EQ(script->lines.size(), c.exitCode == ExitCode::Sent ? 3u : 1u);
        EXPECT_EQ(script->all<SendDo::Watch>().size(), 1u); // the later ones close unread
    }
}

// Even a lone key, whose send is also the last, stays unfinished until its answer comes. The frame
// given here ends the run as Refused.
TEST_F(SendSequenceTest, ASingleKeyWaitsForItsAnswerToo)
{
    makeSequence({"KEY_POWER"});
    start();
    const ConnectionId id = script->attempt();
    script->succeed();
    EXPECT_FALSE(sequence->isFinished());
    script->answer(id, answerFrame(std::string_view("\x65\x00", 2)));
    EXPECT_TRUE(sequence->isFinished());
    EXPECT_EQ(sequence->exitCode(), ExitCode::Refused);
}

// An empty list finishes at start with Sent and no attempt.
TEST_F(SendSequenceTest, NothingToSendIsAnAtOnceSuccess)
{
    makeSequence({});
    start();
    EXPECT_TRUE(sequence->isFinished());
    EXPECT_EQ(sequence->exitCode(), ExitCode::Sent);
    EXPECT_EQ(script->attempts(), 0u);
}

} // namespace
