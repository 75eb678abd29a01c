// Taking apart what the TV sends back, however it arrives.

#include "answer_decoder.h"
#include "sender_fakes.h" // prints answers

#include <gtest/gtest.h>

namespace {

void appendLength(QByteArray &out, qsizetype length)
{
    out.append(static_cast<char>(length & 0xFF));
    out.append(static_cast<char>(length >> 8));
}

// A frame as the TV lays it out: lead byte, length and string, length and payload.
QByteArray frame(QByteArrayView payload, char lead = '\0', QByteArrayView string = "iapp.samsung")
{
    QByteArray out(1, lead);
    appendLength(out, string.size());
    out.append(string);
    appendLength(out, payload.size());
    out.append(payload);
    return out;
}

const QByteArray AllowedPayload("\x64\x00\x01\x00", 4);
const QByteArray RefusedPayload("\x64\x00\x00\x00", 4);
const QByteArray AskingPayload("\x0A\x00\x15\x00", 4);
const QByteArray EndedPayload("\x65\x00", 2);

TEST(AnswerDecoder, EachFramesPayloadSaysTheState)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QList<TvAnswer> answers;
    } cases[] = {
        {"allowed", frame(AllowedPayload), {TvAnswer::Allowed}},
        {"allowed, more after", frame(AllowedPayload + "\x07\x08"), {TvAnswer::Allowed}},
        {"refused", frame(RefusedPayload), {TvAnswer::Refused}},
        {"asking", frame(AskingPayload), {TvAnswer::Asking}},
        {"asking, one byte", frame("\x0A"), {TvAnswer::Asking}},
        {"question ended unanswered", frame(EndedPayload), {TvAnswer::Refused}},
        {"another lead byte and string", frame(AllowedPayload, '\x02', "model X"),
            {TvAnswer::Allowed}},
        {"empty string", frame(AllowedPayload, '\x01', ""), {TvAnswer::Allowed}},
        {"string longer than 255 bytes", frame(RefusedPayload, '\0', QByteArray(300, 's')),
            {TvAnswer::Refused}},
        {"acknowledgement", frame(QByteArray("\x00\x00\x00\x00", 4)), {}},
        {"other state", frame(QByteArray("\x64\x00\x02\x00", 4)), {}},
        {"state cut short", frame(QByteArray("\x64\x00\x01", 3)), {}},
        {"empty payload", frame(""), {}},
        {"several frames in one read",
            frame(QByteArray(2, '\0')) + frame(AskingPayload) + frame(AllowedPayload),
            {TvAnswer::Asking, TvAnswer::Allowed}},
        {"a length past the data", frame(AllowedPayload).chopped(1), {}},
        {"noise", QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n"), {}},
        {"a frame after noise's frame", frame("xyz", 'H') + frame(RefusedPayload),
            {TvAnswer::Refused}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AnswerDecoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), c.answers);
    }
}

// Each answer comes with the byte that completes its frame, not before.
TEST(AnswerDecoder, FramesArrivingByteByByte)
{
    const QByteArray first = frame(AskingPayload, '\x01', QByteArray(260, 's'));
    const QByteArray bytes = first + frame(AllowedPayload);
    AnswerDecoder decoder;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        const QList<TvAnswer> answers = decoder.feed(bytes.sliced(i, 1));
        if (i == first.size() - 1)
            EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Asking});
        else if (i == bytes.size() - 1)
            EXPECT_EQ(answers, QList<TvAnswer> {TvAnswer::Allowed});
        else
            EXPECT_TRUE(answers.isEmpty());
    }
}

TEST(AnswerDecoder, NothingPastFourKibibytesIsTaken)
{
    // An acknowledgement that leaves room for 8 bytes, then an answer whose
    // last byte would be the 4097th.
    const QByteArray allowed = frame(AllowedPayload, '\0', "");
    ASSERT_EQ(allowed.size(), 9);
    const qsizetype fillerPayload = AnswerDecoder::MaxAnswerBytes - 8 - 5;
    AnswerDecoder decoder;
    EXPECT_TRUE(decoder.feed(frame(QByteArray(fillerPayload, '\0'), '\0', "")).isEmpty());
    EXPECT_EQ(decoder.room(), 8);
    EXPECT_TRUE(decoder.feed(allowed).isEmpty());
    EXPECT_EQ(decoder.room(), 0);
    EXPECT_TRUE(decoder.feed(allowed).isEmpty());

    // One byte more room, and the same answer counts.
    AnswerDecoder roomEnough;
    roomEnough.feed(frame(QByteArray(fillerPayload - 1, '\0'), '\0', ""));
    EXPECT_EQ(roomEnough.feed(allowed), QList<TvAnswer> {TvAnswer::Allowed});
    EXPECT_EQ(roomEnough.room(), 0);

    // A length that claims more than the room holds never completes.
    AnswerDecoder claimsTooMuch;
    EXPECT_TRUE(claimsTooMuch.feed(frame(QByteArray(5000, '\0'))).isEmpty());
    EXPECT_EQ(claimsTooMuch.room(), 0);
}

} // namespace
