/*
 * Tests how the fake TV turns the bytes of one connection into a single report line:
 * `decodeConnection` parses the wire, and `reportLine` formats the result. The expected lines come
 * from the hand-written sample frames. Well-formed rows vary the identity, the key and the text.
 * Each malformed row cuts the worked example or changes one byte of it, so the expected reason
 * names an exact offset. Other tables check the strict Base64 decoder and the escaping that keeps
 * any decoded value on one printable line.
 */
#include "escaping.h"
#include "packet_decoder.h"
#include "report_line.h"
#include "sample_packets.h"
#include "strict_base64.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using samples::bytes;

namespace {

// Names the generated tests after the table row.
template <class Case> std::string caseName(const testing::TestParamInfo<Case> &row)
{
    // gtest builds each generated test's name from this string, so every row's name must be a word
    // of letters, digits and underscores, used only once in its suite.
    return row.param.name;
}

struct DecodeCase {
    const char *name;
    std::string wire; // everything one connection delivered
    std::string expected; // the fake TV's output line for it
};

// gtest finds this overload and uses it to print the parameter in failure messages, so a failure
// shows the row name instead of the binary wire bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The wire is taken by value, so the shared sample stays intact. The offset must lie inside the
// wire because `operator[]` does no bounds check. For example, offset 22 set to 0x47 turns the
// identification payload length from 72 into 71.
std::string withByte(std::string wire, std::size_t offset, unsigned char value)
{
    wire[offset] = static_cast<char>(value);
    return wire;
}

// Builds the long Base64 bodies for the wrap cases. `repeated("eHh4", 62)` plus `"eA=="` gives 252
// letters, so the payload would be 2 + 2 + 252 = 256 bytes and its length byte wraps to 0x00.
std::string repeated(const std::string &part, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// The worked example's identity as the fake TV reports it. The address is
// sample packet content, never contacted.
const std::string Identity
    = R"( pc="192.168.1.34" mac="00-11-22-33-44-55" name="Vornek Telequill")";
// The PC address and MAC stay in the report as empty quoted values, not dropped.
const std::string EmptyIdentity = R"( pc="" mac="" name="Vornek Telequill")";

// Text frames around a Base64 text that is typed out by the caller.
std::string textFrame(std::initializer_list<unsigned char> payloadLength,
    std::initializer_list<unsigned char> fieldLength, const std::string &base64)
{
    // Lead byte 0x01 marks text, and 0x13 is the 19-byte `AppString` length. The caller must make
    // the payload length equal 4 plus the field length to get a valid frame. For example, 12
    // Base64 letters give a payload of 2 + 2 + 12 = 16, which is 0x10.
    return bytes({0x01, 0x13, 0x00}) + samples::AppString + bytes(payloadLength)
        + bytes({0x01, 0x00}) + bytes(fieldLength) + base64;
}

// Fills offsets 0..121, so any command frame appended after it starts at offset 122, as in the
// worked example.
const std::string Head = samples::IdentFrame + samples::ControlFrame;

class FakeTvDecoder : public testing::TestWithParam<DecodeCase> { };

TEST_P(FakeTvDecoder, ReportsWhatArrived)
{
    const DecodeCase &c = GetParam();
    // Compares the whole report line, so a wrong identity suffix fails the row just as a wrong key
    // would.
    EXPECT_EQ(faketv::reportLine(faketv::decodeConnection(c.wire)), c.expected);
}

TEST(FakeTvDecoderSamples, WorkedExampleHasItsDocumentedSize)
{
    // These sizes pin the offsets that the malformed rows' reasons use: 96 + 26 + 49 + 2 CR LF
    // bytes = 173. If a frame here changes length, those reasons shift.
    EXPECT_EQ(samples::IdentFrame.size(), 96U);
    EXPECT_EQ(samples::ControlFrame.size(), 26U);
    EXPECT_EQ(samples::KeyMuteFrame.size(), 49U);
    EXPECT_EQ(samples::TextDevelopFrame.size(), 40U);
    EXPECT_EQ(samples::KeyMuteWire.size(), 173U);
}

// Rows cover both command kinds, empty fields and escaping. `EmptyText` uses field length 0 with
// payload length 4, which is just the payload start and the field length bytes.
INSTANTIATE_TEST_SUITE_P(WellFormed, FakeTvDecoder,
    testing::Values(DecodeCase {"KeyMute", samples::KeyMuteWire, R"(key "KEY_MUTE")" + Identity},
        DecodeCase {"TextDevelop", Head + samples::TextDevelopFrame + samples::CrLf,
            R"(text "develop")" + Identity},
        DecodeCase {"EmptyIdentity",
            samples::EmptyIdentFrame + samples::ControlFrame + samples::KeyMuteFrame
                + samples::CrLf,
            R"(key "KEY_MUTE")" + EmptyIdentity},
        DecodeCase {"EmptyKeyCode",
            Head + bytes({0x00, 0x1B, 0x00}) + samples::TvAppString
                + bytes({0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) + samples::CrLf,
            R"(key "")" + Identity},
        DecodeCase {"EmptyText", Head + textFrame({0x04, 0x00}, {0x00, 0x00}, {}) + samples::CrLf,
            R"(text "")" + Identity},
        // Quote, backslash, line feed and 0xFF come out escaped on one line.
        DecodeCase {"TextNeedingEscapes",
            Head + textFrame({0x10, 0x00}, {0x0C, 0x00}, "YSJiXGMK/w=="s) + samples::CrLf,
            R"(text "a\"b\\c\x0A\xFF")" + Identity}),
    caseName<DecodeCase>);

// Offsets in the reasons are those of the worked example (see sample_packets.h).
INSTANTIATE_TEST_SUITE_P(Malformed, FakeTvDecoder,
    testing::Values(
        DecodeCase {"EmptyConnection", {}, "error: empty connection: no bytes received"},
        DecodeCase {"TruncatedInPayload", samples::KeyMuteWire.substr(0, 94),
            "error: identification frame: payload length byte 0x48 at offset 22 but 70 "
            "bytes remain"},
        DecodeCase {"TruncatedBetweenFrames", samples::KeyMuteWire.substr(0, 96),
            "error: control frame: lead byte at offset 96 is missing (end of data)"},
        DecodeCase {"WrongIdentLeadByte", withByte(samples::KeyMuteWire, 0, 0x01),
            "error: identification frame: lead byte 0x01 at offset 0, expected 0x00"},
        DecodeCase {"UnknownCommandLeadByte", withByte(samples::KeyMuteWire, 122, 0x02),
            "error: command frame: lead byte 0x02 at offset 122, expected 0x00 (key) or "
            "0x01 (text)"},
        DecodeCase {"WrongAppString", withByte(samples::KeyMuteWire, 21, 'G'),
            R"(error: identification frame: application string "Vornek.iapp.samsunG" at )"
            R"(offset 3, expected "Vornek.iapp.samsung")"},
        // Lead byte 0x01 announces text, which must use the short app string.
        DecodeCase {"TextLeadWithTvAppString", withByte(samples::KeyMuteWire, 122, 0x01),
            R"(error: text command frame: application string )"
            R"("Vornek.UED5500.iapp.samsung" at offset 125, expected "Vornek.iapp.samsung")"},
        DecodeCase {"PayloadLengthTooShort", withByte(samples::KeyMuteWire, 22, 0x47),
            "error: identification frame: name field length byte 0x18 at offset 70 but "
            "23 bytes remain in the payload"},
        DecodeCase {"PayloadLengthTooLong", withByte(samples::KeyMuteWire, 22, 0x49),
            "error: identification frame: 1 byte left over at offset 96 after the name "
            "field"},
        DecodeCase {"KeyPayloadLengthTooLong", withByte(samples::KeyMuteWire, 152, 0x12),
            "error: key command frame: 1 byte left over at offset 171 after the key code "
            "field"},
        DecodeCase {"FieldLengthOffByOne", withByte(samples::KeyMuteWire, 26, 0x0F),
            "error: identification frame: PC address field: Base64 length 15 is not a "
            "multiple of 4 at offset 28"},
        DecodeCase {"NoZeroAfterPayloadLength", withByte(samples::KeyMuteWire, 23, 0x01),
            "error: identification frame: byte after the payload length byte at offset 23 "
            "is 0x01, expected 0x00"},
        DecodeCase {"NoZeroAfterFieldLength", withByte(samples::KeyMuteWire, 45, 0x01),
            "error: identification frame: byte after the MAC address field length byte "
            "at offset 45 is 0x01, expected 0x00"},
        DecodeCase {"WrongIdentPayloadStart", withByte(samples::KeyMuteWire, 24, 0x65),
            "error: identification frame: payload start at offset 24 is 0x65 0x00, "
            "expected 0x64 0x00"},
        DecodeCase {"WrongControlPayload", withByte(samples::KeyMuteWire, 121, 0x01),
            "error: control frame: payload at offset 120 is 0xC8 0x01, expected 0xC8 0x00"},
        DecodeCase {"WrongKeyPayloadStart", withByte(samples::KeyMuteWire, 156, 0x01),
            "error: key command frame: payload start at offset 154 is 0x00 0x00 0x01, "
            "expected 0x00 0x00 0x00"},
        DecodeCase {"BadBase64Letter", withByte(samples::KeyMuteWire, 30, '!'),
            "error: identification frame: PC address field: Base64 letter 0x21 outside "
            "the alphabet at offset 30"},
        DecodeCase {"UrlSafeBase64Letter", withByte(samples::KeyMuteWire, 160, '-'),
            "error: key command frame: key code field: Base64 letter 0x2D outside the "
            "alphabet at offset 160"},
        DecodeCase {"PaddingInTheMiddle", withByte(samples::KeyMuteWire, 50, '='),
            R"(error: identification frame: MAC address field: Base64 padding "=" before )"
            R"(the end at offset 50)"},
        DecodeCase {"PaddingHidesSetBits", withByte(samples::KeyMuteWire, 93, 'B'),
            R"(error: identification frame: name field: Base64 letter "B" has unused )"
            R"(bits set at offset 93)"},
        DecodeCase {"MissingCrLf", samples::KeyMuteWire.substr(0, 171),
            "error: after the packet: CR LF missing at offset 171 (end of data)"},
        DecodeCase {"LineFeedOnly", samples::KeyMuteWire.substr(0, 171) + "\n"s,
            "error: after the packet: found 0x0A at offset 171, expected CR LF (0x0D "
            "0x0A)"},
        DecodeCase {"TrailingBytes", samples::KeyMuteWire + "X"s,
            "error: after the packet: 1 byte trailing after the CR LF at offset 173"},
        // Lengths of 256 or more cannot be framed; their wrapped bytes are faults.
        DecodeCase {"TextPayloadLengthWraps",
            Head + textFrame({0x00, 0x00}, {0xFC, 0x00}, repeated("eHh4", 62) + "eA=="s)
                + samples::CrLf,
            "error: text command frame: payload start at offset 146 is missing, expected "
            "0x01 0x00"},
        DecodeCase {"TextFieldLengthWraps",
            Head + textFrame({0x04, 0x00}, {0x00, 0x00}, repeated("eHh4", 63) + "eA=="s)
                + samples::CrLf,
            "error: after the packet: found 0x65 0x48 at offset 150, expected CR LF "
            "(0x0D 0x0A)"}),
    caseName<DecodeCase>);

// `errorIndex` is the position in `text` where decoding was refused, and it is checked only when
// `ok` is false. `bytes` is checked only when `ok` is true.
struct Base64Case {
    const char *name;
    std::string text;
    bool ok;
    std::string bytes; // when ok
    std::size_t errorIndex; // when not ok
};

void PrintTo(const Base64Case &c, std::ostream *os)
{
    *os << c.name;
}

class StrictBase64 : public testing::TestWithParam<Base64Case> { };

TEST_P(StrictBase64, AcceptsOnlyCanonicalText)
{
    const Base64Case &c = GetParam();
    // Streaming `r.problem` shows the decoder's own reason whenever acceptance differs from the
    // row.
    const faketv::Base64Result r = faketv::decodeStrictBase64(c.text);
    // Stops the test when acceptance differs, so no bytes or index are compared against a result
    // of the wrong kind.
    ASSERT_EQ(r.ok, c.ok) << r.problem;
    if (c.ok)
        EXPECT_EQ(r.bytes, c.bytes);
    else
        EXPECT_EQ(r.errorIndex, c.errorIndex);
}

// Canonical here means: a length that is a multiple of four, at most two pads and only at the end,
// and zero unused bits. For example, "TQ==" decodes to "M", while "TR==" fails at index 1 because
// 'R' leaves low bits set after one byte.
INSTANTIATE_TEST_SUITE_P(Cases, StrictBase64,
    testing::Values(Base64Case {"Empty", {}, true, {}, 0},
        Base64Case {"OneByte", "TQ=="s, true, "M"s, 0},
        Base64Case {"TwoBytes", "TWE="s, true, "Ma"s, 0},
        Base64Case {"ThreeBytes", "TWFu"s, true, "Man"s, 0},
        Base64Case {"AllHighBits", "////"s, true, bytes({0xFF, 0xFF, 0xFF}), 0},
        Base64Case {"UnusedBitsAfterOne", "TR=="s, false, {}, 1},
        Base64Case {"UnusedBitsAfterTwo", "TWF="s, false, {}, 2},
        Base64Case {"NoPadding", "TQ"s, false, {}, 0},
        Base64Case {"ThreePads", "T==="s, false, {}, 1},
        Base64Case {"PadFirst", "=TWF"s, false, {}, 0},
        Base64Case {"PadBetweenGroups", "TQ==TQ=="s, false, {}, 2},
        Base64Case {"LineBreak", "TWE\n"s, false, {}, 3}),
    caseName<Base64Case>);

TEST(FakeTvEscaping, KeepsEveryValueOnOnePrintableLine)
{
    // Space and '~' pass through unchanged, so the printable range ends at 0x7E.
    EXPECT_EQ(faketv::escapeBytes("KEY_MUTE ~"s), "KEY_MUTE ~"s);
    EXPECT_EQ(faketv::escapeBytes(R"(a"b\c)"s), R"(a\"b\\c)"s);
    // Control bytes, 0x7F and every byte from 0x80 come out as `\x` with two upper-case hex
    // digits.
    EXPECT_EQ(faketv::escapeBytes(bytes({0x00, 0x0D, 0x0A, 0x1F, 0x7F, 0x80, 0xFF})),
        R"(\x00\x0D\x0A\x1F\x7F\x80\xFF)"s);
    // Unlike `escapeBytes`, this leaves quotes and backslashes as they are and escapes only the
    // non-printable line feed.
    EXPECT_EQ(faketv::escapeNonPrintable("\"q\" \\x\n"s), "\"q\" \\x\\x0A"s);
}

} // namespace
