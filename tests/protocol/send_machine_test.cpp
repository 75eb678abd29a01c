// The sender's rules, told by script what the network did.

#include "send_machine.h"
#include "send_script.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

const std::string Host = "tv.example";

struct MachineRig {
    MachineRig() { script.drain(); }

    // Starts "first" and holds the given packets behind it.
    void startWithHeld(const std::vector<std::string> &held)
    {
        send("first");
        for (const std::string &packet : held)
            send(packet);
    }
    void send(const std::string &packet)
    {
        script.tell([&] { machine.sendPacket(packet, script.now); });
    }

    AttemptTarget target {Host, "55000", 1500ms};
    SendMachine machine {[this] { return target; }};
    SendScript script {machine};
};

class SendMachineTest : public ::testing::Test, protected MachineRig { };

TEST_F(SendMachineTest, HeldPacketsFollowASuccessInOrderEachOnItsOwnAttempt)
{
    startWithHeld({"second", "third"});
    EXPECT_EQ(script.attempts(), 1u); // one at a time
    EXPECT_EQ(script.activities().back(), (SendingActivity {true, 2, 0}));
    EXPECT_EQ(script.last<SendDo::LookUp>(), (SendDo::LookUp {1, Host, "55000"}));

    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(script.attempts(), i + 1);
        EXPECT_TRUE(machine.nextWake().has_value());
        script.succeed();
    }

    EXPECT_EQ(script.lines, (std::vector<std::string> {"first\r\n", "second\r\n", "third\r\n"}));
    EXPECT_EQ(
        script.all<SendReport::Connection>(), std::vector<SendReport::Connection>(3, {Host, 0}));
    EXPECT_EQ(script.outcomes(), std::vector<bool>(3, true));
    EXPECT_EQ(script.activities().back(), SendingActivity {});
    const auto done = script.all<SendReport::PacketDone>();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[2], (SendReport::PacketDone {true, Host, 0}));
    // Each connection's own attempt, each read for the answer.
    EXPECT_EQ(script.all<SendDo::Watch>().size(), 3u);
    EXPECT_FALSE(machine.isBusy());
}

// Every way an attempt can fail: one failure with its code, the failed
// outcome, its connection closed, and the packets held behind it dropped.
TEST(SendMachineFailure, ReportsTheFirstErrorOnceAndDropsWhatWasHeld)
{
    const struct {
        const char *what;
        int code;
        std::function<void(SendScript &)> fail;
        bool shutsDown; // the connection stood: shut down before the close
    } cases[] = {
        {"refused", ECONNREFUSED,
            [](SendScript &s) {
                s.lookUp();
                s.failConnect(ECONNREFUSED);
            },
            false},
        {"unreachable", EHOSTUNREACH,
            [](SendScript &s) {
                s.lookUp();
                s.failConnect(EHOSTUNREACH);
            },
            false},
        {"no address", NoAddressError, [](SendScript &s) { s.failConnect(NoAddressError); }, false},
        // A resolver that never answers is no TV that never answers.
        {"timed out looking up", NameLookupTimedOutError, [](SendScript &s) { s.advance(1500ms); },
            false},
        {"timed out connecting", ETIMEDOUT,
            [](SendScript &s) {
                s.lookUp();
                s.advance(1499ms); // not yet
                EXPECT_TRUE(s.outcomes().empty());
                s.advance(1ms);
            },
            false},
        {"send fails", EPIPE, [](SendScript &s) { s.send(EPIPE); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MachineRig rig;
        SendScript &script = rig.script;
        rig.startWithHeld({"held 1", "held 2"});
        const ConnectionId id = script.attempt();

        c.fail(script);

        EXPECT_EQ(script.last<SendReport::Connection>(), (SendReport::Connection {Host, c.code}));
        EXPECT_EQ(script.failures(), 1u);
        EXPECT_EQ(script.outcomes(), std::vector<bool> {false});
        EXPECT_EQ(script.activities().back(), (SendingActivity {false, 0, 2}));
        EXPECT_EQ(script.last<SendDo::Close>(), (SendDo::Close {id, c.shutsDown}));
        EXPECT_EQ(script.attempts(), 1u); // the held packets never start
        EXPECT_FALSE(rig.machine.isBusy());
        EXPECT_FALSE(rig.machine.nextWake().has_value());
        EXPECT_EQ(script.all<SendReport::PacketDone>(),
            (std::vector<SendReport::PacketDone> {{false, Host, c.code}}));

        // A late word from the abandoned attempt changes nothing.
        const std::size_t linesBefore = script.lines.size();
        script.tell([&] { rig.machine.connectFailed(id, ECONNREFUSED, script.now); });
        script.tell([&] { rig.machine.connected(id, script.now); });
        EXPECT_EQ(script.failures(), 1u);
        EXPECT_EQ(script.outcomes().size(), 1u);
        EXPECT_EQ(script.lines.size(), linesBefore);

        // The next packet goes out at once, and the activity moves on.
        rig.send("next");
        EXPECT_EQ(script.attempts(), 2u);
        EXPECT_EQ(script.activities().back(), (SendingActivity {true, 0, 0}));
        script.succeed();
        EXPECT_EQ(script.lines.back(), "next\r\n");
        EXPECT_EQ(script.activities().back(), SendingActivity {});
    }
}

TEST_F(SendMachineTest, TheTimeoutCoversTheWholeAttemptAndComesFromTheTarget)
{
    target.connectTimeout = 1234ms;
    const SendTime began = script.now;
    send("first");
    EXPECT_EQ(machine.nextWake(), began + 1234ms);
    script.advance(1000ms); // the lookup took most of it
    script.lookUp();
    EXPECT_EQ(machine.nextWake(), began + 1234ms);
    script.advance(233ms);
    EXPECT_TRUE(script.outcomes().empty());
    script.advance(1ms);
    EXPECT_EQ(script.all<SendReport::Connection>(),
        (std::vector<SendReport::Connection> {{Host, ETIMEDOUT}}));
    // A connection that stands just too late is not used.
    script.tell([&] { machine.connected(script.attempt(), script.now); });
    EXPECT_TRUE(script.lines.empty());
    EXPECT_EQ(script.outcomes(), std::vector<bool> {false});
}

TEST_F(SendMachineTest, NoMoreThanSixtyFourPacketsAreHeld)
{
    send("first");
    for (std::size_t i = 0; i < SendMachine::MaxHeld + 6; ++i)
        send("held " + std::to_string(i));
    EXPECT_EQ(machine.heldCount(), 64u);
    EXPECT_EQ(script.activities().back(), (SendingActivity {true, 64, 6}));

    for (std::size_t i = 0; i < 1 + SendMachine::MaxHeld && script.attempts() == i + 1; ++i)
        script.succeed();
    ASSERT_EQ(script.lines.size(), 65u);
    EXPECT_EQ(script.lines.back(), "held 63\r\n"); // the oldest kept, the latest dropped
    EXPECT_EQ(script.activities().back(), (SendingActivity {false, 0, 6}));
}

// A port text that names no service shows one error, without outcome or
// connection, and drops the packets behind it, whether its packet was asked
// for just now or held.
TEST_F(SendMachineTest, APortThatNamesNoServiceEndsTheAttemptAndDropsWhatWasHeld)
{
    target.port = "no-such-port";
    startWithHeld({"second"});
    script.tell([&] { machine.portNotFound(script.attempt(), script.now); });
    EXPECT_EQ(
        script.all<SendReport::PortError>(), std::vector<SendReport::PortError> {{"no-such-port"}});
    EXPECT_TRUE(script.closed(1));
    EXPECT_EQ(script.activities().back(), (SendingActivity {false, 0, 1}));

    target.port = "55000";
    startWithHeld({"second", "third"});
    target.port = "no-such-port"; // read when each packet's turn comes
    script.succeed();
    EXPECT_EQ(script.last<SendDo::LookUp>()->port, "no-such-port");
    script.tell([&] { machine.portNotFound(script.attempt(), script.now); });

    EXPECT_EQ(script.all<SendReport::PortError>().size(), 2u);
    EXPECT_EQ(script.outcomes(), std::vector<bool> {true});
    EXPECT_EQ(script.failures(), 0u);
    EXPECT_EQ(script.attempts(), 3u);
    EXPECT_EQ(script.activities().back(), (SendingActivity {false, 0, 1}));
    EXPECT_FALSE(machine.isBusy());
    // Nothing left to time out but the sent packet's reader.
    EXPECT_EQ(machine.nextWake(), script.now + AnswerReading::AnswerWait);
}

TEST_F(SendMachineTest, CloseDropsHeldPacketsAndStartsNothing)
{
    startWithHeld({"held"});
    machine.close();
    send("after close");
    script.succeed(); // the attempt under way still ends
    EXPECT_EQ(script.lines, std::vector<std::string> {"first\r\n"});
    EXPECT_EQ(script.attempts(), 1u);
}

// Each packet has its own id, the one its connection goes by; a packet
// dropped at once has none.
TEST_F(SendMachineTest, EachPacketIsNamedByItsConnection)
{
    ConnectionId first = 0;
    ConnectionId held = 0;
    script.tell([&] { first = machine.sendPacket("first", script.now); });
    script.tell([&] { held = machine.sendPacket("held", script.now); });
    EXPECT_NE(first, 0u);
    EXPECT_NE(held, 0u);
    EXPECT_NE(first, held);
    EXPECT_EQ(script.attempt(), first);
    script.succeed();
    EXPECT_EQ(script.attempt(), held);
    for (std::size_t i = 0; i < SendMachine::MaxHeld; ++i)
        send("filler");
    EXPECT_EQ(machine.sendPacket("one too many", script.now), 0u);
    machine.close();
    EXPECT_EQ(machine.sendPacket("after close", script.now), 0u);
}

// A packet whose connection is not made yet can be taken back: it is never
// sent, its socket is closed before the TV accepts it, nothing reports a
// failure, and what waits behind it goes on. Once connected it goes on.
TEST(SendMachineWithdraw, TakesBackOnlyWhatHasNotConnected)
{
    const struct {
        const char *stage;
        std::function<void(SendScript &)> reach;
        bool withdrawn;
    } cases[] = {
        {"looking up", [](SendScript &) {}, true},
        {"connecting", [](SendScript &s) { s.lookUp(); }, true},
        {"connected", [](SendScript &s) { s.connect(); }, false},
        {"sent", [](SendScript &s) { s.send(); }, false},
        {"read for its answer", [](SendScript &s) { s.succeed(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        MachineRig rig;
        SendScript &script = rig.script;
        ConnectionId repeat = 0;
        script.tell([&] { repeat = rig.machine.sendPacket("repeat", script.now); });
        rig.send("next");
        c.reach(script);
        const std::size_t linesBefore = script.lines.size();

        bool taken = false;
        script.tell([&] { taken = rig.machine.withdraw(repeat, script.now); });
        EXPECT_EQ(taken, c.withdrawn);
        if (c.withdrawn) {
            EXPECT_EQ(script.last<SendDo::Close>(), (SendDo::Close {repeat, false}));
            // Word from the abandoned attempt comes too late to send it.
            script.tell([&] { rig.machine.lookedUp(repeat, SomeAddress, SomePort, script.now); });
            script.tell([&] { rig.machine.connected(repeat, script.now); });
            EXPECT_EQ(script.lines.size(), linesBefore);
            EXPECT_TRUE(script.outcomes().empty());
            EXPECT_EQ(script.failures(), 0u);
            EXPECT_TRUE(script.all<SendReport::PacketDone>().empty());
        }
        // The packet behind it starts now, or after it as ever.
        if (!c.withdrawn && script.attempt() == repeat)
            script.succeed();
        ASSERT_EQ(script.attempts(), 2u);
        EXPECT_NE(script.attempt(), repeat);
        script.succeed();
        const std::vector<std::string> expected = c.withdrawn
            ? std::vector<std::string> {"next\r\n"}
            : std::vector<std::string> {"repeat\r\n", "next\r\n"};
        EXPECT_EQ(script.lines, expected);
        EXPECT_EQ(script.activities().back(), SendingActivity {});
        // Taking it back again, or once it is over, does nothing.
        EXPECT_FALSE(rig.machine.withdraw(repeat, script.now));
    }
}

// A held packet taken back leaves the line; the others keep their order and
// the count of waiting packets shrinks without counting it as not sent.
TEST_F(SendMachineTest, AHeldPacketTakenBackLeavesTheOthersInOrder)
{
    send("first");
    ConnectionId second = 0;
    script.tell([&] { second = machine.sendPacket("second", script.now); });
    send("third");
    EXPECT_EQ(script.activities().back(), (SendingActivity {true, 2, 0}));
    script.tell([&] { EXPECT_TRUE(machine.withdraw(second, script.now)); });
    EXPECT_EQ(script.activities().back(), (SendingActivity {true, 1, 0}));
    script.succeed();
    script.succeed();
    EXPECT_EQ(script.lines, (std::vector<std::string> {"first\r\n", "third\r\n"}));
    EXPECT_EQ(script.activities().back(), SendingActivity {});
    EXPECT_EQ(script.attempts(), 2u);
}

// The timeout of an attempt that follows a withdrawn one is its own.
TEST_F(SendMachineTest, TheAttemptAfterAWithdrawnOneTimesOutOnItsOwnClock)
{
    ConnectionId first = 0;
    script.tell([&] { first = machine.sendPacket("first", script.now); });
    send("second");
    script.advance(1000ms);
    script.tell([&] { machine.withdraw(first, script.now); });
    const ConnectionId second = script.attempt();
    ASSERT_NE(second, first);
    script.advance(1499ms);
    EXPECT_TRUE(script.outcomes().empty());
    script.advance(1ms);
    EXPECT_EQ(script.outcomes(), std::vector<bool> {false});
    EXPECT_EQ(script.last<SendReport::Connection>(),
        (SendReport::Connection {Host, NameLookupTimedOutError}));
    EXPECT_TRUE(script.closed(second));
}

// Only a sent packet's connection is read for the TV's answer, and the next
// packet does not wait for it.
TEST_F(SendMachineTest, ASentPacketsConnectionIsReadWhileTheNextAttemptGoesOn)
{
    startWithHeld({"second"});
    const ConnectionId first = script.attempt();
    script.send();
    EXPECT_EQ(script.last<SendDo::ShutdownWrite>(), SendDo::ShutdownWrite {first});
    EXPECT_EQ(script.attempts(), 1u); // the answer's connection is settled first
    script.tell([&] { machine.shutDown(first, 0, script.now); });
    EXPECT_EQ(script.last<SendDo::Watch>(), SendDo::Watch {first});
    EXPECT_EQ(script.attempts(), 2u); // started with the first still read
    EXPECT_FALSE(script.closed(first));
    EXPECT_EQ(machine.readerCount(), 1u);

    script.answer(first, RefusedFrame);
    EXPECT_EQ(script.answers(), std::vector<TvAnswer> {TvAnswer::Refused});
    EXPECT_TRUE(script.closed(first));
    EXPECT_EQ(script.outcomes(), std::vector<bool> {true}); // the send itself went well

    // A shutdown that fails leaves nothing to read: its error is shown, once.
    const ConnectionId second = script.attempt();
    script.succeed(ENOTCONN);
    EXPECT_EQ(script.last<SendReport::Connection>(), (SendReport::Connection {Host, ENOTCONN}));
    EXPECT_EQ(script.last<SendDo::Close>(), (SendDo::Close {second, false}));
    EXPECT_EQ(
        script.last<SendReport::PacketDone>(), (SendReport::PacketDone {true, Host, ENOTCONN}));
    EXPECT_EQ(machine.readerCount(), 0u);

    // Off: closed at once, shut down in both directions, never watched.
    machine.setReadsAnswers(false);
    send("unread");
    const ConnectionId unread = script.attempt();
    script.succeed();
    EXPECT_EQ(script.lines.back(), "unread\r\n");
    EXPECT_EQ(script.last<SendDo::Close>(), (SendDo::Close {unread, true}));
    EXPECT_EQ(script.all<SendDo::ShutdownWrite>().size(), 2u);
    EXPECT_EQ(script.all<SendDo::Watch>().size(), 1u);
}

// The readers' own rules, each on one sent packet's connection.
class AnswerReadingTest : public SendMachineTest {
protected:
    // A packet sent, its connection now read; the id of that connection.
    ConnectionId startReader()
    {
        send("packet");
        const ConnectionId id = script.attempt();
        script.succeed();
        return id;
    }
    std::size_t readersClosed() const { return script.all<SendReport::ReaderClosed>().size(); }
};

TEST_F(AnswerReadingTest, TheFirstFinalAnswerClosesTheConnection)
{
    const struct {
        const char *what;
        std::vector<std::string> reads;
        std::vector<TvAnswer> answers;
    } cases[] = {
        {"allowed", {AllowedFrame}, {TvAnswer::Allowed}},
        {"refused", {RefusedFrame}, {TvAnswer::Refused}},
        {"an acknowledgement first", {AcknowledgedFrame, AllowedFrame}, {TvAnswer::Allowed}},
        {"split in two reads", {RefusedFrame.substr(0, 5), RefusedFrame.substr(5)},
            {TvAnswer::Refused}},
        {"in single bytes",
            [] {
                std::vector<std::string> bytes;
                for (const char byte : AllowedFrame)
                    bytes.emplace_back(1, byte);
                return bytes;
            }(),
            {TvAnswer::Allowed}},
        {"two in one read: only the first counts", {RefusedFrame + AllowedFrame},
            {TvAnswer::Refused}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.steps.clear();
        const ConnectionId id = startReader();
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_FALSE(script.closed(id)) << "before read " << i;
            script.answer(id, c.reads[i]);
        }
        EXPECT_EQ(script.answers(), c.answers);
        EXPECT_EQ(readersClosed(), 1u);
        EXPECT_EQ(script.last<SendDo::Close>(), (SendDo::Close {id, false}));
        EXPECT_EQ(machine.readerCount(), 0u);
        EXPECT_FALSE(machine.nextWake().has_value());
        // Whatever comes after is nobody's business.
        script.answer(id, AllowedFrame);
        EXPECT_EQ(script.answers(), c.answers);
    }
}

TEST_F(AnswerReadingTest, TheTvClosingEndsTheReaderWithoutAnswer)
{
    const ConnectionId id = startReader();
    script.answer(id, AcknowledgedFrame);
    EXPECT_FALSE(script.closed(id));
    script.answer(id, {}, true);
    EXPECT_TRUE(script.closed(id));
    EXPECT_TRUE(script.answers().empty());
    EXPECT_EQ(readersClosed(), 1u);
}

TEST_F(AnswerReadingTest, OneSecondWithoutAnswerEndsTheReader)
{
    const ConnectionId id = startReader();
    EXPECT_EQ(machine.nextWake(), script.now + 1000ms);
    script.answer(id, AcknowledgedFrame); // no answer: the second keeps running
    script.advance(999ms);
    EXPECT_FALSE(script.closed(id));
    script.advance(1ms);
    EXPECT_TRUE(script.closed(id));
    EXPECT_EQ(readersClosed(), 1u);
    script.answer(id, AllowedFrame); // too late: nobody reads it
    EXPECT_TRUE(script.answers().empty());
    EXPECT_EQ(machine.answerRoom(id), 0u);
}

TEST_F(AnswerReadingTest, WhileTheTvAsksTheFinalAnswerIsAwaitedThirtySeconds)
{
    const ConnectionId id = startReader();
    script.advance(900ms);
    script.answer(id, AskingFrame);
    EXPECT_EQ(script.answers(), std::vector<TvAnswer> {TvAnswer::Asking});
    EXPECT_EQ(machine.nextWake(), script.now + 30000ms);
    script.advance(29999ms);
    EXPECT_FALSE(script.closed(id));
    script.answer(id, AllowedFrame);
    EXPECT_EQ(script.answers(), (std::vector<TvAnswer> {TvAnswer::Asking, TvAnswer::Allowed}));
    EXPECT_TRUE(script.closed(id));

    // Unanswered: the wait runs out; it can be made longer.
    script.steps.clear();
    machine.setQuestionWait(45000ms);
    const ConnectionId unanswered = startReader();
    script.answer(unanswered, AskingFrame + AcknowledgedFrame);
    script.advance(44999ms);
    EXPECT_FALSE(script.closed(unanswered));
    script.advance(1ms);
    EXPECT_TRUE(script.closed(unanswered));
    EXPECT_EQ(script.answers(), std::vector<TvAnswer> {TvAnswer::Asking});

    // Asking and the final answer in one read: both are told, in order,
    // asking once.
    script.steps.clear();
    script.answer(startReader(), AskingFrame + AskingFrame + RefusedFrame);
    EXPECT_EQ(script.answers(), (std::vector<TvAnswer> {TvAnswer::Asking, TvAnswer::Refused}));
}

TEST_F(AnswerReadingTest, NoMoreThanEightAtOnceTheOldestMakesRoom)
{
    std::vector<ConnectionId> ids;
    for (std::size_t i = 0; i < AnswerReading::MaxReaders; ++i) {
        ids.push_back(startReader());
        script.advance(10ms);
    }
    EXPECT_EQ(machine.readerCount(), 8u);
    EXPECT_EQ(readersClosed(), 0u);

    ids.push_back(startReader()); // the ninth
    EXPECT_EQ(machine.readerCount(), 8u);
    EXPECT_EQ(readersClosed(), 1u);
    EXPECT_TRUE(script.closed(ids[0]));
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_FALSE(script.closed(ids[i])) << i;

    // The ninth has its own second, and hears its answer; the oldest is unheard.
    script.answer(ids[0], AllowedFrame);
    script.answer(ids[8], RefusedFrame);
    EXPECT_EQ(script.answers(), std::vector<TvAnswer> {TvAnswer::Refused});

    // Next to make room: the oldest still open.
    ids.push_back(startReader());
    ids.push_back(startReader());
    EXPECT_TRUE(script.closed(ids[1]));
    EXPECT_FALSE(script.closed(ids[2]));
    // The second reader's time runs out 1 s after it began, not later.
    script.advance(940ms); // 20 ms after the first, 1 s ago
    EXPECT_TRUE(script.closed(ids[2]));
    EXPECT_FALSE(script.closed(ids[3]));
}

TEST_F(AnswerReadingTest, AFloodIsReadNoFurtherThanFourKibibytes)
{
    const ConnectionId id = startReader();
    EXPECT_EQ(machine.answerRoom(id), 4096u);
    script.answer(id, std::string(4000, '\xFF'));
    EXPECT_EQ(machine.answerRoom(id), 96u);
    EXPECT_FALSE(script.closed(id));
    script.answer(id, std::string(96, '\xFF'));
    EXPECT_TRUE(script.closed(id));
    EXPECT_EQ(machine.answerRoom(id), 0u);
    EXPECT_TRUE(script.answers().empty());
}

} // namespace
