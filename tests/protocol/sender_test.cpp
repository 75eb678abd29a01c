// The sender's rules, driven step by step through a fake client and timer.

#include "packet_sender.h"
#include "sender_fakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

const QString Host = u"tv.example"_s;

// Runs whatever the sender left for the event loop (held packets start there).
void runPostedEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The sender on fakes, with every result it reported.
struct SenderRig {
    SenderRig()
    {
        QObject::connect(&sender, &PacketSender::packetDone, &sender,
            [this](const PacketResult &result) { results << result; });
    }

    // Starts "first" and holds the given packets behind it.
    void startWithHeld(const QByteArrayList &held)
    {
        sender.sendPacket("first");
        for (const QByteArray &packet : held)
            sender.sendPacket(packet);
    }

    RecordingView view;
    FakeClient client;
    FakeTimer timer;
    FakeTargets targets;
    PacketSender sender {client, timer, targets, view};
    QList<PacketResult> results;
};

class SenderTest : public ::testing::Test, protected SenderRig { };

TEST_F(SenderTest, HeldPacketsFollowASuccessInOrderEachOnItsOwnAttempt)
{
    startWithHeld({"second", "third"});
    EXPECT_EQ(client.attempts.size(), 1); // one at a time
    EXPECT_EQ(view.activities.last(), (SendActivity {true, 2, 0}));

    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(client.attempts.size(), i + 1);
        EXPECT_TRUE(timer.running);
        client.succeed();
        EXPECT_FALSE(timer.running);
        runPostedEvents();
    }

    EXPECT_EQ(client.lines, (QByteArrayList {"first\r\n", "second\r\n", "third\r\n"}));
    EXPECT_FALSE(client.startedInsideCallback);
    EXPECT_EQ(view.connections, QList<ShownConnection>(3, {Host, 0}));
    EXPECT_EQ(view.outcomes, QList<bool>(3, true));
    EXPECT_EQ(view.activities.last(), SendActivity {});
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[2].sent);
    EXPECT_EQ(results[2].host, Host);
}

// Every way an attempt can fail: one failure with its code, the failed
// outcome, and the packets held behind it dropped.
TEST(SenderFailure, ReportsTheFirstErrorOnceAndDropsWhatWasHeld)
{
    const struct {
        const char *what;
        int code;
        std::function<void(FakeClient &, FakeTimer &)> fail;
    } cases[] = {
        {"refused", ECONNREFUSED, [](auto &c, auto &) { c.fail(ECONNREFUSED); }},
        {"unreachable", EHOSTUNREACH, [](auto &c, auto &) { c.fail(EHOSTUNREACH); }},
        {"no address", NoAddressError, [](auto &c, auto &) { c.fail(NoAddressError); }},
        {"timed out", ETIMEDOUT, [](auto &, auto &t) { t.fire(); }},
        // The failed send's shutdown fails too; only the first error counts.
        {"send fails", EPIPE,
            [](auto &c, auto &) {
                c.sendError = EPIPE;
                c.shutdownError = ENOTCONN;
                c.succeed();
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SenderRig rig;
        rig.startWithHeld({"held 1", "held 2"});

        c.fail(rig.client, rig.timer);
        runPostedEvents();

        EXPECT_EQ(rig.view.connections.last(), (ShownConnection {Host, c.code}));
        EXPECT_EQ(rig.view.failures(), 1);
        EXPECT_EQ(rig.view.outcomes, QList<bool> {false});
        EXPECT_EQ(rig.view.activities.last(), (SendActivity {false, 0, 2}));
        EXPECT_FALSE(rig.timer.running);
        EXPECT_EQ(rig.client.attempts.size(), 1); // the held packets never start
        EXPECT_FALSE(rig.sender.isBusy());
        ASSERT_EQ(rig.results.size(), 1);
        EXPECT_FALSE(rig.results[0].sent);
        EXPECT_EQ(rig.results[0].errorCode, c.code);

        // A late word from the abandoned attempt changes nothing.
        rig.client.fail(ECONNREFUSED);
        EXPECT_EQ(rig.view.failures(), 1);
        EXPECT_EQ(rig.view.outcomes.size(), 1);

        // The next click goes out at once, and the activity panel moves on.
        rig.client.sendError = 0;
        rig.client.shutdownError = 0;
        rig.sender.sendPacket("next");
        EXPECT_EQ(rig.client.attempts.size(), 2);
        EXPECT_EQ(rig.view.activities.last(), (SendActivity {true, 0, 0}));
        rig.client.succeed();
        EXPECT_EQ(rig.client.lines.last(), "next\r\n");
        EXPECT_EQ(rig.view.activities.last(), SendActivity {});
    }
}

TEST_F(SenderTest, TheTimeoutCoversTheWholeAttemptAndComesFromTheTarget)
{
    targets.target.connectTimeoutMs = 1234;
    sender.sendPacket("first");
    // Running as soon as the attempt waits, name lookup or connect alike.
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.startedMs, 1234);
    timer.fire();
    EXPECT_FALSE(client.connected);
    EXPECT_EQ(view.connections, (QList<ShownConnection> {{Host, ETIMEDOUT}}));
    // A connection that stands just too late is not used.
    client.succeed();
    EXPECT_TRUE(client.lines.isEmpty());
    EXPECT_EQ(view.outcomes, QList<bool> {false});
}

TEST_F(SenderTest, NoMoreThanSixtyFourClicksAreHeld)
{
    sender.sendPacket("first");
    for (int i = 0; i < PacketSender::MaxHeld + 6; ++i)
        sender.sendPacket("held " + QByteArray::number(i));
    EXPECT_EQ(sender.heldCount(), 64);
    EXPECT_EQ(view.activities.last(), (SendActivity {true, 64, 6}));

    for (int i = 0; i < 1 + PacketSender::MaxHeld && client.attempts.size() == i + 1; ++i) {
        client.succeed();
        runPostedEvents();
    }
    ASSERT_EQ(client.lines.size(), 65);
    EXPECT_EQ(client.lines.last(), "held 63\r\n"); // the oldest kept, the latest dropped
    EXPECT_EQ(view.activities.last(), (SendActivity {false, 0, 6}));
}

TEST_F(SenderTest, AHeldPacketsBadPortShowsOneErrorAndDropsThoseBehindIt)
{
    startWithHeld({"second", "third"});
    targets.target.port = "no such port"; // read when each packet's turn comes

    client.succeed();
    runPostedEvents();

    EXPECT_EQ(view.portErrors, QStringList {u"no such port"_s});
    EXPECT_EQ(client.attempts.size(), 1);
    EXPECT_EQ(view.outcomes, QList<bool> {true});
    EXPECT_EQ(view.failures(), 0);
    EXPECT_EQ(view.activities.last(), (SendActivity {false, 0, 1}));
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(sender.isBusy());
}

TEST_F(SenderTest, ABadPortIsRaisedAndLeavesOutcomeAndConnectionAlone)
{
    targets.target.port = "bogus";
    try {
        sender.sendPacket("x");
        ADD_FAILURE() << "no error raised";
    } catch (const PortConversionError &error) {
        EXPECT_EQ(error.portText(), u"bogus"_s);
    }
    EXPECT_TRUE(view.outcomes.isEmpty());
    EXPECT_TRUE(view.connections.isEmpty());
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(sender.isBusy());

    targets.target.port = "55000";
    sender.sendPacket("x");
    EXPECT_EQ(client.attempts.size(), 1);
}

TEST_F(SenderTest, APacketAskedForWhenOneEndsStartsFromTheEventLoop)
{
    QObject::connect(
        &sender, &PacketSender::packetDone, &sender, [this] { sender.sendPacket("again"); });
    sender.sendPacket("first");
    client.fail(ECONNREFUSED); // the failure drops what was held before it, not after
    EXPECT_EQ(client.attempts.size(), 1);
    runPostedEvents();
    EXPECT_EQ(client.attempts.size(), 2);
    EXPECT_FALSE(client.startedInsideCallback);
}

TEST_F(SenderTest, CloseDropsHeldPacketsAndStartsNothing)
{
    startWithHeld({"held"});
    sender.close();
    sender.sendPacket("after close");
    client.succeed(); // the attempt under way still ends
    runPostedEvents();
    EXPECT_EQ(client.lines, QByteArrayList {"first\r\n"});
    EXPECT_EQ(client.attempts.size(), 1);
}

// Only a sent packet's connection is read for the TV's answer, and the next
// click does not wait for it.
TEST_F(SenderTest, ASentPacketsConnectionIsReadWhileTheNextAttemptGoesOn)
{
    client.handsOver = true;
    startWithHeld({"second"});
    client.succeed();
    runPostedEvents();
    ASSERT_EQ(client.answerLines.size(), 1);
    EXPECT_EQ(client.attempts.size(), 2); // started with the first still read
    EXPECT_FALSE(client.answerLines[0]->readerClosed);

    client.answerLines[0]->send(QByteArray("\x00\x01\x00x\x04\x00\x64\x00\x00\x00", 10));
    EXPECT_EQ(view.answers, QList<TvAnswer> {TvAnswer::Refused});
    EXPECT_EQ(view.outcomes, QList<bool> {true}); // the send itself went well

    client.sendError = EPIPE; // a send that fails leaves nothing to read
    client.succeed();
    EXPECT_EQ(client.answerLines.size(), 1);

    client.sendError = 0;
    sender.setReadsAnswers(false);
    sender.sendPacket("unread");
    client.succeed();
    EXPECT_EQ(client.lines.last(), "unread\r\n");
    EXPECT_EQ(client.answerLines.size(), 1);
    EXPECT_FALSE(client.connected); // closed at once, as by a client that hands nothing over
}

} // namespace
