// Taking apart what the TV sends back, however it arrives.

#include "answer_decoder.h"
#include "tv_answer_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// Writes two bytes, low byte first: 300 gives 0x2C then 0x01. Bits above the sixteenth are
// dropped, so lengths must stay below 65536.
void appendLength(std::string &out, std::size_t length)
{
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
}

// A frame as the TV lays it out: lead byte, length and string, length and payload.
std::string frame(
    std::string_view payload, char lead = '\0', std::string_view string = "iapp.samsung")
{
    // With the defaults an AllowedPayload frame is 1 + 2 + 12 + 2 + 4 = 21 bytes, and with an
    // empty string 5 bytes surround the payload.
    std::string out(1, lead);
    appendLength(out, string.size());
    out += string;
    appendLength(out, payload.size());
    out += payload;
    return out;
}

const std::string AllowedPayload = "\x64\x00\x01\x00"s;
const std::string RefusedPayload = "\x64\x00\x00\x00"s;
const std::string AskingPayload = "\x0A\x00\x15\x00"s;
const std::string EndedPayload = "\x65\x00"s;

// Drops the last byte, so the frame's payload length claims one byte more than follows; the input
// must not be empty.
std::string chopped(std::string bytes)
{
    bytes.pop_back();
    return bytes;
}

TEST(AnswerDecoder, EachFramesPayloadSaysTheState)
{
    const struct {
        const char *what;
        std::string bytes;
        std::vector<TvAnswer> answers;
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
        {"string longer than 255 bytes", frame(RefusedPayload, '\0', std::string(300, 's')),
            {TvAnswer::Refused}},
        {"acknowledgement", frame("\x00\x00\x00\x00"sv), {}},
        {"other state", frame("\x64\x00\x02\x00"sv), {}},
        {"state cut short", frame("\x64\x00\x01"sv), {}},
        {"empty payload", frame(""), {}},
        {"several frames in one read",
            frame(std::string(2, '\0')) + frame(AskingPayload) + frame(AllowedPayload),
            {TvAnswer::Asking, TvAnswer::Allowed}},
        {"a length past the data", chopped(frame(AllowedPayload)), {}},
        {"noise", "HTTP/1.1 400 Bad Request\r\n\r\n"s, {}},
        {"a frame after noise's frame", frame("xyz", 'H') + frame(RefusedPayload),
            {TvAnswer::Refused}},
    };
    // In "noise" the 'H' is read as a lead byte and "TT" as a string length of 0x5454, past the
    // data, so nothing comes out. "A frame after noise's frame" shows that a whole frame with an
    // unknown lead byte is skipped and the next one is still read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh decoder for each case, so bytes left over from one case cannot complete a frame
        // in the next.
        AnswerDecoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), c.answers);
    }
}

// Each answer comes with the byte that completes its frame, not before.
TEST(AnswerDecoder, FramesArrivingByteByByte)
{
    // A 260-byte string needs both length bytes (0x04, 0x01), so the high byte arrives in a later
    // feed than the low one.
    const std::string first = frame(AskingPayload, '\x01', std::string(260, 's'));
    const std::string bytes = first + frame(AllowedPayload);
    AnswerDecoder decoder;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<TvAnswer> answers = decoder.feed(std::string_view(bytes).substr(i, 1));
        // first.size() - 1 is the index of the first frame's last byte.
        if (i == first.size() - 1)
            EXPECT_EQ(answers, std::vector<TvAnswer> {TvAnswer::Asking});
        else if (i == bytes.size() - 1)
            EXPECT_EQ(answers, std::vector<TvAnswer> {TvAnswer::Allowed});
        else
            EXPECT_TRUE(answers.empty());
    }
}

TEST(AnswerDecoder, NothingPastFourKibibytesIsTaken)
{
    // An acknowledgement that leaves room for 8 bytes, then an answer whose
    // last byte would be the 4097th.
    const std::string allowed = frame(AllowedPayload, '\0', "");
    ASSERT_EQ(allowed.size(), 9u);
    // The filler frame is 5 bytes of overhead plus its payload, so it takes MaxAnswerBytes - 8
    // bytes and leaves room 8. The 9-byte allowed frame then overruns by one.
    const std::size_t fillerPayload = AnswerDecoder::MaxAnswerBytes - 8 - 5;
    AnswerDecoder decoder;
    EXPECT_TRUE(decoder.feed(frame(std::string(fillerPayload, '\0'), '\0', "")).empty());
    EXPECT_EQ(decoder.room(), 8u);
    EXPECT_TRUE(decoder.feed(allowed).empty());
    // The decoder takes bytes only up to its limit; once room is 0, a later feed gives nothing
    // either.
    EXPECT_EQ(decoder.room(), 0u);
    EXPECT_TRUE(decoder.feed(allowed).empty());

    // One byte more room, and the same answer counts.
    AnswerDecoder roomEnough;
    // A filler one byte shorter leaves room 9, exactly the size of the allowed frame.
    roomEnough.feed(frame(std::string(fillerPayload - 1, '\0'), '\0', ""));
    EXPECT_EQ(roomEnough.feed(allowed), std::vector<TvAnswer> {TvAnswer::Allowed});
    EXPECT_EQ(roomEnough.room(), 0u);

    // A length that claims more than the room holds never completes.
    AnswerDecoder claimsTooMuch;
    // A frame with a 5000-byte payload runs past the 4096-byte limit before its length is met, so
    // it ends with no answer and no room left.
    EXPECT_TRUE(claimsTooMuch.feed(frame(std::string(5000, '\0'))).empty());
    EXPECT_EQ(claimsTooMuch.room(), 0u);
}

} // namespace
