#include "base64.h"
#include "frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Packet bytes written row by row, one field per row, as the TV reads them.
struct Bytes {
    std::string data;
    Bytes &hex(std::initializer_list<int> values)
    {
        for (int v : values)
            data += static_cast<char>(v);
        return *this;
    }
    Bytes &text(const char *ascii)
    {
        data += ascii;
        return *this;
    }
};

// Sample identity; these are bytes inside a packet, not addresses contacted.
const PcIdentity SampleIdentity {"192.168.1.34", "00-11-22-33-44-55"};

std::string sampleIdentFrame()
{
    // clang-format off
    return Bytes{}
        .hex({0x00})                           // lead byte
        .hex({0x13, 0x00}).text("Vornek.iapp.samsung") // application string, 19
        .hex({0x48, 0x00})                     // payload length 72
        .hex({0x64, 0x00})                     // identification payload start
        .hex({0x10, 0x00}).text("MTkyLjE2OC4xLjM0") // PC address, 16 letters
        .hex({0x18, 0x00}).text("MDAtMTEtMjItMzMtNDQtNTU=") // PC MAC, 24 letters
        .hex({0x18, 0x00}).text("Vm9ybmVrIFRlbGVxdWlsbA==") // controller name, 24 letters
        .data;
    // clang-format on
}

std::string sampleControlFrame()
{
    // clang-format off
    return Bytes{}
        .hex({0x00})                           // lead byte
        .hex({0x13, 0x00}).text("Vornek.iapp.samsung") // application string
        .hex({0x02, 0x00})                     // payload length 2
        .hex({0xC8, 0x00})                     // control payload
        .data;
    // clang-format on
}

TEST(Base64Encode, MatchesTheStandardAlphabetAndPadding)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        // clang-format off
        {"", ""},
        {"f", "Zg=="},   // one-byte rest: two pads
        {"fo", "Zm8="},  // two-byte rest: one pad
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\x00\xFF\xFE"s, "AP/+"}, // zero byte and the last two letters
        {"\xFB\xEF"s, "++8="},
        {"KEY_MUTE", "S0VZX01VVEU="},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(base64Encode(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(KeyPacket, WorkedExampleComesOutByteForByte)
{
    // clang-format off
    const std::string command = Bytes{}
        .hex({0x00})                                   // lead byte of a key command
        .hex({0x1B, 0x00}).text("Vornek.UED5500.iapp.samsung") // application string, 27
        .hex({0x11, 0x00})                             // payload length 17
        .hex({0x00, 0x00, 0x00})                       // fixed key payload start
        .hex({0x0C, 0x00}).text("S0VZX01VVEU=")        // key code, 12 letters
        .data;
    // clang-format on
    const auto packet = buildKeyPacket(SampleIdentity, "KEY_MUTE");
    ASSERT_TRUE(packet);
    EXPECT_EQ(sampleIdentFrame().size(), 96u);
    EXPECT_EQ(command.size(), 49u);
    EXPECT_EQ(packet->size(), 171u);
    EXPECT_EQ(*packet, sampleIdentFrame() + sampleControlFrame() + command);
}

TEST(TextPacket, DiffersFromTheKeyPacketOnlyInTheCommandFrame)
{
    // clang-format off
    const std::string command = Bytes{}
        .hex({0x01})                                   // lead byte of a text command
        .hex({0x13, 0x00}).text("Vornek.iapp.samsung") // application string
        .hex({0x10, 0x00})                             // payload length 16
        .hex({0x01, 0x00})                             // text payload start
        .hex({0x0C, 0x00}).text("ZGV2ZWxvcA==")        // "develop", 12 letters
        .data;
    // clang-format on
    const auto packet = buildTextPacket(SampleIdentity, "develop");
    ASSERT_TRUE(packet);
    EXPECT_EQ(command.size(), 40u);
    EXPECT_EQ(*packet, sampleIdentFrame() + sampleControlFrame() + command);
}

TEST(Frames, EmptyValuesGiveEmptyFields)
{
    const auto ident = identFrame({});
    ASSERT_TRUE(ident);
    // clang-format off
    const std::string payload = Bytes{}
        .hex({0x64, 0x00})                                  // identification start
        .hex({0x00, 0x00})                                  // empty PC address
        .hex({0x00, 0x00})                                  // empty PC MAC
        .hex({0x18, 0x00}).text("Vm9ybmVrIFRlbGVxdWlsbA==") // controller name
        .data;
    // clang-format on
    EXPECT_EQ(ident->substr(24), payload);
    EXPECT_EQ(ident->at(22), static_cast<char>(payload.size())); // payload length byte

    const auto key = keyCommandFrame("");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->substr(key->size() - 7), "\x05\x00\x00\x00\x00\x00\x00"s); // length 5, payload

    const auto text = textCommandFrame("");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(text->size() - 6), "\x04\x00\x01\x00\x00\x00"s); // length 4, payload
}

TEST(Frames, TextBytesOutsideAsciiAreEncodedOneByOne)
{
    const std::string latin1 = "\xE7\xFD";
    const auto text = textCommandFrame(latin1);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->ends_with("\x04\x00"s + "5/0="));
}

// Lengths must fit their one-byte length field; a longer one is refused
// instead of being sent with a wrapped length byte.
TEST(Frames, LengthLimits)
{
    const struct {
        std::size_t textBytes;
        bool fits;
        int payloadLengthByte;
        int fieldLengthByte;
    } cases[] = {
        // clang-format off
        {0, true, 0x04, 0x00},
        {185, true, 0xFC, 0xF8},
        {MaxTextBytes, true, 0xFC, 0xF8}, // 248 letters, payload 252
        {187, false, 0, 0},               // payload would be 256
        {190, false, 0, 0},               // Base64 itself would be 256
        {1000, false, 0, 0},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.textBytes);
        const std::string text(c.textBytes, 'x');
        const auto frame = textCommandFrame(text);
        EXPECT_EQ(frame.has_value(), c.fits);
        EXPECT_EQ(buildTextPacket({}, text).has_value(), c.fits);
        if (!frame)
            continue;
        const std::size_t payloadAt = 1 + 2 + AppString.size();
        EXPECT_EQ(static_cast<std::uint8_t>(frame->at(payloadAt)), c.payloadLengthByte);
        EXPECT_EQ(static_cast<std::uint8_t>(frame->at(payloadAt + 4)), c.fieldLengthByte);
        EXPECT_EQ(frame->size(), payloadAt + 2 + std::size_t(c.payloadLengthByte));
    }
    EXPECT_TRUE(buildKeyPacket({}, std::string(MaxKeyCodeBytes, 'K')));
    EXPECT_FALSE(buildKeyPacket({}, std::string(MaxKeyCodeBytes + 1, 'K')));
}

TEST(Frames, OverLongIdentityIsRefused)
{
    // Address and MAC share what the 255-byte payload leaves: 223 letters.
    const PcIdentity fits {std::string(84, 'a'), std::string(81, 'b')}; // 112 + 108 letters
    const PcIdentity tooLong {std::string(84, 'a'), std::string(84, 'b')}; // 112 + 112
    const PcIdentity fieldTooLong {std::string(192, 'a'), {}}; // 256 letters
    EXPECT_TRUE(buildKeyPacket(fits, "KEY_MUTE"));
    EXPECT_FALSE(buildKeyPacket(tooLong, "KEY_MUTE"));
    EXPECT_FALSE(buildTextPacket(fieldTooLong, "x"));
}

} // namespace
