// The life of the readers that wait for the TV's answer, on fake connections
// and timers.

#include "answer_readers.h"
#include "sender_fakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QByteArray frame(QByteArrayView payload)
{
    // The header is a lead byte, string length 4 and "tv_a", and the explicit size keeps its zero
    // bytes. The payload length takes one byte plus a zero high byte, so payloads must stay under
    // 256 bytes.
    QByteArray out("\x00\x04\x00tv_a", 7);
    out.append(static_cast<char>(payload.size()));
    out.append('\0');
    out.append(payload);
    return out;
}

// Payloads holding zero bytes need an explicit size, since a view built from a string literal ends
// at its first NUL; Asking holds none.
const QByteArray Allowed = frame(QByteArrayView("\x64\x00\x01\x00", 4));
const QByteArray Refused = frame(QByteArrayView("\x64\x00\x00\x00", 4));
const QByteArray Asking = frame("\x0A");
const QByteArray Acknowledged = frame(QByteArrayView("\x00\x00\x00\x00", 4));

// A closed channel is destroyed from the event loop.
void runPostedEvents()
{
    // Several passes, so events posted during one pass also run.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class AnswerReadersTest : public ::testing::Test {
protected:
    AnswerReadersTest()
    {
        // Every answered signal is recorded in order and every readerClosed signal counted, so
        // tests see both what was told and how often a reader ended.
        QObject::connect(&readers, &AnswerReaders::answered, &readers,
            [this](TvAnswer answer) { answers << answer; });
        QObject::connect(&readers, &AnswerReaders::readerClosed, &readers, [this] { ++closed; });
    }

    std::shared_ptr<FakeAnswerLine> startReader()
    {
        // The line is shared by the test and the fake channel, so the test can still push bytes
        // and see closure after readers takes ownership of the channel.
        auto line = std::make_shared<FakeAnswerLine>();
        readers.read(std::make_unique<FakeAnswerChannel>(line));
        return line;
    }

    bool readerClosed(const std::shared_ptr<FakeAnswerLine> &line)
    {
        // Closing happens from the event loop, so the loop runs before the flag is read.
        runPostedEvents();
        return line->readerClosed;
    }

    // Declared before readers, so it is built first and destroyed last, outliving the timers the
    // readers use.
    FakeTimers timers;
    AnswerReaders readers {timers.factory()};
    QList<TvAnswer> answers;
    int closed = 0;
};

TEST_F(AnswerReadersTest, TheFirstFinalAnswerClosesTheConnection)
{
    const struct {
        const char *what;
        QList<QByteArray> reads;
        QList<TvAnswer> answers;
    } cases[] = {
        {"allowed", {Allowed}, {TvAnswer::Allowed}},
        {"refused", {Refused}, {TvAnswer::Refused}},
        {"an acknowledgement first", {Acknowledged, Allowed}, {TvAnswer::Allowed}},
        {"split in two reads", {Refused.first(5), Refused.sliced(5)}, {TvAnswer::Refused}},
        {"two in one read: only the first counts", {Refused + Allowed}, {TvAnswer::Refused}},
    };
    // One fixture serves every case, so answers and closed are reset each time. The same timer
    // stays made[0] because a freed reader's timer is reused.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        closed = 0;
        const auto line = startReader();
        for (const QByteArray &bytes : c.reads)
            line->send(bytes);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(readerClosed(line));
        EXPECT_FALSE(timers.made[0]->running);
        EXPECT_EQ(readers.count(), 0);
    }
    EXPECT_EQ(timers.made.size(), 1); // the free reader's timer serves again
}

TEST_F(AnswerReadersTest, TheTvClosingEndsTheReaderWithoutAnswer)
{
    const auto line = startReader();
    line->send(Acknowledged);
    EXPECT_FALSE(readerClosed(line));
    line->close();
    EXPECT_TRUE(readerClosed(line));
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(timers.made[0]->running);
}

TEST_F(AnswerReadersTest, OneSecondWithoutAnswerEndsTheReader)
{
    const auto line = startReader();
    FakeTimer &timer = *timers.made[0];
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.startedMs, 1000);
    line->send(Acknowledged); // no answer: the second keeps running
    EXPECT_EQ(timer.startedMs, 1000);

    timer.fire();
    EXPECT_TRUE(readerClosed(line));
    EXPECT_EQ(closed, 1);
    line->send(Allowed); // too late: nobody reads it
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(AnswerReadersTest, WhileTheTvAsksTheFinalAnswerIsAwaitedThirtySeconds)
{
    const auto line = startReader();
    FakeTimer &timer = *timers.made[0];
    line->send(Asking);
    EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Asking});
    // Asking is told at once and turns the one-second wait into the question wait, 30000 ms by
    // default.
    EXPECT_EQ(timer.startedMs, 30000);
    EXPECT_TRUE(timer.running);
    EXPECT_FALSE(readerClosed(line));

    line->send(Allowed);
    EXPECT_EQ(answers, (QList<TvAnswer> {TvAnswer::Asking, TvAnswer::Allowed}));
    EXPECT_TRUE(readerClosed(line));

    // Unanswered: the thirty seconds run out; the wait can be made longer.
    answers.clear();
    // Changes the question wait for readers started afterwards, so the reused timer then starts at
    // 45000.
    readers.setQuestionWaitMs(45000);
    const auto unanswered = startReader();
    unanswered->send(Asking + Acknowledged);
    EXPECT_EQ(timer.startedMs, 45000);
    timer.fire();
    EXPECT_TRUE(readerClosed(unanswered));
    EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Asking});

    // Asking and the final answer in one read: both are told, in order.
    answers.clear();
    // The repeated Asking is told only once.
    startReader()->send(Asking + Asking + Refused);
    EXPECT_EQ(answers, (QList<TvAnswer> {TvAnswer::Asking, TvAnswer::Refused}));
}

TEST_F(AnswerReadersTest, NoMoreThanEightAtOnceTheOldestMakesRoom)
{
    QList<std::shared_ptr<FakeAnswerLine>> lines;
    for (int i = 0; i < AnswerReaders::MaxReaders; ++i)
        lines << startReader();
    EXPECT_EQ(readers.count(), 8);
    runPostedEvents();
    EXPECT_EQ(closed, 0);

    // With MaxReaders open, the ninth closes the oldest, keeps the count at 8 and takes over its
    // timer, so no ninth timer is made.
    lines << startReader(); // the ninth
    EXPECT_EQ(readers.count(), 8);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(readerClosed(lines[0]));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i]->readerClosed) << i;
    EXPECT_EQ(timers.made.size(), 8); // the oldest's timer serves the ninth

    // The ninth has its own second, and hears its answer.
    EXPECT_EQ(timers.made[0]->startedMs, 1000);
    lines[8]->send(Refused);
    EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Refused});
    lines[0]->send(Allowed); // closed: unheard
    EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Refused});

    // Next to make room: the oldest still open.
    lines << startReader() << startReader();
    EXPECT_TRUE(readerClosed(lines[1]));
    EXPECT_FALSE(lines[2]->readerClosed);
}

TEST_F(AnswerReadersTest, AFloodIsReadNoFurtherThanFourKibibytes)
{
    const auto line = startReader();
    // 5000 bytes that make no answer: the reader takes 4096, closes, and leaves the other 904
    // unread on the line.
    line->send(QByteArray(5000, '\xFF'));
    EXPECT_TRUE(readerClosed(line));
    EXPECT_EQ(line->unread.size(), 5000 - 4096);
    EXPECT_TRUE(answers.isEmpty());
}

} // namespace
