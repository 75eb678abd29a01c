// The order, pauses and stops of telequill-send's sends, on a fake client.

#include "event_loop.h"
#include "packet_sender.h"
#include "send_arguments.h"
#include "send_sequence.h"
#include "sender_fakes.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

class SendSequenceTest : public ::testing::Test {
protected:
    // A sequence of packets named after their bytes.
    void makeSequence(const QByteArrayList &packets, int delayMs = 0)
    {
        QList<SendSequence::Step> steps;
        for (const QByteArray &packet : packets)
            steps.append({QString::fromLatin1(packet), packet});
        sequence = std::make_unique<SendSequence>(
            sender, steps, delayMs, [this](const QString &line) { errors << line; });
        QObject::connect(sequence.get(), &SendSequence::finished, sequence.get(),
            [this](int code) { exitCodes << code; });
    }

    // Answers every attempt with success as it comes, through the event loop.
    bool answerAll(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (!runEventsUntil([&] { return client.attempts.size() > i; }))
                return false;
            client.succeed();
        }
        return true;
    }

    RecordingView view;
    FakeClient client;
    FakeTimer timer;
    FakeTargets targets;
    FakeTimers answerTimers;
    PacketSender sender {client, timer, targets, view, answerTimers.factory()};
    std::unique_ptr<SendSequence> sequence;
    QStringList errors;
    QList<int> exitCodes;
};

TEST_F(SendSequenceTest, SendsEachPacketAfterTheOneBeforeWasSent)
{
    makeSequence({"KEY_A", "KEY_B", "KEY_C"});
    sequence->start();
    EXPECT_EQ(client.attempts.size(), 1); // the next waits for this one
    ASSERT_TRUE(answerAll(3));
    ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
    EXPECT_EQ(client.lines, (QByteArrayList {"KEY_A\r\n", "KEY_B\r\n", "KEY_C\r\n"}));
    EXPECT_EQ(exitCodes, QList<int> {ExitCode::Sent});
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(client.startedInsideCallback);
}

TEST_F(SendSequenceTest, SendsThatAreOverAtOnceGoStraightOnButNeverFromInsideTheClient)
{
    client.succeedAtOnce = true;
    makeSequence({"KEY_A", "KEY_B", "KEY_C"});
    sequence->start(); // no event loop needed
    EXPECT_EQ(client.lines.size(), 3);
    EXPECT_FALSE(timer.running); // nothing left to cut a later attempt short
    EXPECT_EQ(exitCodes, QList<int> {ExitCode::Sent});
    EXPECT_FALSE(client.startedInsideCallback);
}

TEST_F(SendSequenceTest, TheFirstFailureEndsTheRunAndNamesKeyHostAndError)
{
    const struct {
        const char *what;
        std::function<void(FakeClient &, FakeTimer &)> fail;
        QString error;
    } cases[] = {
        {"refused", [](auto &c, auto &) { c.fail(ECONNREFUSED); },
            u"KEY_B: tv.example: Connection refused"_s},
        {"timed out", [](auto &, auto &t) { t.fire(); },
            u"KEY_B: tv.example: Connection timed out"_s},
        {"no address", [](auto &c, auto &) { c.fail(NoAddressError); },
            u"KEY_B: tv.example: No IPv4 address for this host"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        client.attempts.clear();
        errors.clear();
        exitCodes.clear();
        makeSequence({"KEY_A", "KEY_B", "KEY_C"});
        sequence->start();
        ASSERT_TRUE(answerAll(1));
        ASSERT_TRUE(runEventsUntil([&] { return client.attempts.size() == 2; }));
        c.fail(client, timer);
        ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
        runEventsUntil([] { return false; }, 50);
        EXPECT_EQ(client.attempts.size(), 2); // KEY_C never tried
        EXPECT_EQ(errors, QStringList {c.error});
        EXPECT_EQ(exitCodes, QList<int> {ExitCode::SendFailed});
    }
}

TEST_F(SendSequenceTest, ABadPortMidRunEndsItAsAFailedSend)
{
    makeSequence({"KEY_A", "KEY_B"});
    sequence->start();
    targets.target.port = u"bogus"_s; // the settings file changed meanwhile
    ASSERT_TRUE(answerAll(1));
    ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
    EXPECT_EQ(errors, QStringList {u"KEY_B: 'bogus' is not a valid port number or service name"_s});
    EXPECT_EQ(exitCodes, QList<int> {ExitCode::SendFailed});
}

// Never shorter than asked, by the monotonic clock: a timer that fires
// early (a coarse one may, by 5 %) must not send before its time.
TEST_F(SendSequenceTest, TheDelayIsAMinimum)
{
    client.succeedAtOnce = true;
    makeSequence({"KEY_A", "KEY_B", "KEY_C", "KEY_D", "KEY_E"}, 100);
    QList<qint64> startedAtNs;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&sender, &PacketSender::packetDone, &sender,
        [&](const PacketResult &) { startedAtNs << clock.nsecsElapsed(); });
    sequence->start();
    ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
    ASSERT_EQ(startedAtNs.size(), 5);
    for (qsizetype i = 1; i < startedAtNs.size(); ++i)
        EXPECT_GE(startedAtNs[i] - startedAtNs[i - 1], 100'000'000) << "between sends " << i;
}

TEST_F(SendSequenceTest, TheDelayComesBetweenTwoSendsOnly)
{
    client.succeedAtOnce = true;
    makeSequence({"KEY_A", "KEY_B"}, 200);
    sequence->start();
    EXPECT_EQ(client.attempts.size(), 1);
    QCoreApplication::processEvents(); // a zero wait would have gone on here
    EXPECT_EQ(client.attempts.size(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return client.attempts.size() == 2; }));
    // The last send ends the run at once: no wait after it.
    EXPECT_TRUE(sequence->isFinished());
    EXPECT_EQ(client.lines.size(), 2);
    EXPECT_EQ(exitCodes, QList<int> {ExitCode::Sent});
}

QByteArray answerFrame(QByteArrayView payload)
{
    QByteArray out("\x00\x02\x00tv", 5);
    out.append(static_cast<char>(payload.size()));
    out.append('\0');
    out.append(payload);
    return out;
}

// Only the first connection's answer is awaited, and only it decides.
TEST_F(SendSequenceTest, TheFirstConnectionsAnswerLetsTheRestGoOrEndsTheRun)
{
    const QByteArray allowed = answerFrame(QByteArrayView("\x64\x00\x01\x00", 4));
    const QByteArray refused = answerFrame(QByteArrayView("\x64\x00\x00\x00", 4));
    const QByteArray asking = answerFrame("\x0A");
    const QString askingLine = u"answer the question on the TV at tv.example"_s;
    const QString refusedLine = u"the TV at tv.example refused this PC"_s;
    const struct {
        const char *what;
        std::function<void(FakeAnswerLine &, FakeTimers &)> answer;
        int exitCode;
        QStringList errors;
    } cases[] = {
        {"allowed", [&](auto &line, auto &) { line.send(allowed); }, ExitCode::Sent, {}},
        {"refused", [&](auto &line, auto &) { line.send(refused); }, ExitCode::Refused,
            {refusedLine}},
        {"asked twice, then allowed",
            [&](auto &line, auto &) {
                line.send(asking);
                runEventsUntil([] { return false; }, SendSequence::AnswerWaitMs + 100);
                line.send(asking);
                line.send(allowed);
            },
            ExitCode::Sent, {askingLine}},
        {"asked, then refused",
            [&](auto &line, auto &) {
                line.send(asking);
                line.send(refused);
            },
            ExitCode::Refused, {askingLine, refusedLine}},
        {"asked, and nobody answers",
            [&](auto &line, auto &timers) {
                line.send(asking);
                EXPECT_EQ(timers.made[0]->startedMs, 30000);
                timers.made[0]->fire();
            },
            ExitCode::SendFailed,
            {askingLine, u"nobody answered the question on the TV at tv.example"_s}},
        {"an acknowledgement, then the TV closes",
            [&](auto &line, auto &) {
                line.send(answerFrame(QByteArrayView("\x00\x00", 2)));
                line.close();
            },
            ExitCode::Sent, {}},
        {"silence", [](auto &, auto &) {}, ExitCode::Sent, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        client.lines.clear();
        client.answerLines.clear();
        client.handsOver = true;
        client.succeedAtOnce = true;
        sender.setReadsAnswers(true);
        errors.clear();
        exitCodes.clear();
        makeSequence({"KEY_A", "KEY_B", "KEY_C"});
        sequence->start();
        EXPECT_EQ(client.lines.size(), 1); // the rest wait for the answer
        ASSERT_EQ(client.answerLines.size(), 1);

        c.answer(*client.answerLines[0], answerTimers);
        ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
        EXPECT_EQ(exitCodes, QList<int> {c.exitCode});
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(client.lines.size(), c.exitCode == ExitCode::Sent ? 3 : 1);
        EXPECT_EQ(client.answerLines.size(), 1); // the later connections close unread
    }
}

TEST_F(SendSequenceTest, ASingleKeyWaitsForItsAnswerToo)
{
    client.handsOver = true;
    client.succeedAtOnce = true;
    makeSequence({"KEY_POWER"});
    sequence->start();
    EXPECT_FALSE(sequence->isFinished());
    client.answerLines[0]->send(answerFrame(QByteArrayView("\x65\x00", 2)));
    ASSERT_TRUE(runEventsUntil([&] { return sequence->isFinished(); }));
    EXPECT_EQ(exitCodes, QList<int> {ExitCode::Refused});
}

} // namespace
