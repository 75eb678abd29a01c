/*
 * Checks one connection's bytes against the exact packet a correct client sends, and pulls out its
 * fields. A private decoder walks a cursor through three frames, each a lead byte, a
 * length-prefixed application string and a length-prefixed payload, and then requires a closing CR
 * LF. run() chains every step with &&, so decoding stops at the first fault. fail() stores that
 * fault with the frame name from m_frame as a prefix; each frame step sets m_frame before reading,
 * and decoded fields collect in m_packet.
 */
#include "packet_decoder.h"

#include "byte_cursor.h"
#include "escaping.h"
#include "strict_base64.h"

#include <algorithm>

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace faketv {
namespace {

// What a correct client sends. The literals carry explicit lengths: most of
// these hold zero bytes.
constexpr auto AppString = "Vornek.iapp.samsung"sv;
// Only key command frames expect this string; text command frames and the first two frames expect
// AppString.
constexpr auto TvAppString = "Vornek.UED5500.iapp.samsung"sv;
constexpr auto IdentStart = "\x64\x00"sv;
constexpr auto ControlPayload = "\xC8\x00"sv;
constexpr auto KeyStart = "\x00\x00\x00"sv;
constexpr auto TextStart = "\x01\x00"sv;
constexpr auto LineEnd = "\r\n"sv;

std::string num(std::size_t n)
{
    return std::to_string(n);
}

std::string bytesCount(std::size_t n)
{
    return n == 1 ? "1 byte"s : num(n) + " bytes";
}

// "70 bytes remain" or "1 byte remains in the payload".
std::string remainText(const ByteCursor &c)
{
    // With 3 bytes left on the "data" cursor this gives "3 bytes remain". On the "payload" cursor
    // it gives "3 bytes remain in the payload".
    const std::size_t n = c.remaining();
    const std::string count = n == 1 ? "1 byte remains"s : num(n) + " bytes remain";
    return c.name() == "data" ? count : count + " in the " + c.name();
}

// Walks one connection's bytes front to back. Every step returns false after
// recording the first fault.
class ConnectionDecoder {
public:
    explicit ConnectionDecoder(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    DecodeResult run();

private:
    bool frame(ByteCursor &data, const std::string &name, ByteCursor &payload);
    bool commandFrame(ByteCursor &data, ByteCursor &payload);
    bool applicationString(ByteCursor &data, std::string_view expected);
    bool payloadWindow(ByteCursor &data, ByteCursor &payload);
    bool identification(ByteCursor payload);
    bool control(const ByteCursor &payload);
    bool command(ByteCursor payload);
    bool packetEnd(const ByteCursor &data);
    bool byte(ByteCursor &c, const std::string &field, std::uint8_t &value);
    bool fixedBytes(ByteCursor &c, const std::string &field, std::string_view expected);
    bool length(ByteCursor &c, const std::string &what, std::size_t &n);
    bool base64Field(ByteCursor &c, const std::string &what, std::string &value);
    bool nothingAfter(const ByteCursor &c, const std::string &lastField);
    bool fail(const std::string &detail);

    // A view only: the caller's bytes must outlive run(), which decodeConnection's
    // single-expression use guarantees.
    std::string_view m_bytes;
    // Prefix for every message, e.g. "control frame: ...". It is also read by payload checks that
    // run after their frame step returned.
    std::string m_frame;
    std::string m_error;
    DecodedPacket m_packet;
};

DecodeResult ConnectionDecoder::run()
{
    // Checked before any cursor exists, so an empty connection gets its own message rather than
    // "lead byte ... is missing".
    if (m_bytes.empty())
        return {std::nullopt, "empty connection: no bytes received"};
    ByteCursor data(m_bytes, 0, m_bytes.size(), "data");
    ByteCursor payload;
    // One payload cursor is reused: each frame step overwrites it before the matching payload
    // check reads it.
    const bool ok = frame(data, "identification frame", payload) && identification(payload)
        && frame(data, "control frame", payload) && control(payload) && commandFrame(data, payload)
        && command(payload) && packetEnd(data);
    if (!ok)
        return {std::nullopt, m_error};
    return {m_packet, {}};
}

// Identification and control frame: lead byte 0x00, fixed application string.
bool ConnectionDecoder::frame(ByteCursor &data, const std::string &name, ByteCursor &payload)
{
    m_frame = name;
    // Offset taken before byte() advances, so the message points at the lead byte itself.
    const std::size_t at = data.offset();
    std::uint8_t lead = 0;
    if (!byte(data, "lead byte", lead))
        return false;
    if (lead != 0x00)
        return fail("lead byte " + hexByte(lead) + " at offset " + num(at) + ", expected 0x00");
    return applicationString(data, AppString) && payloadWindow(data, payload);
}

// The lead byte tells a key command from a text command, and each kind has
// its own application string.
bool ConnectionDecoder::commandFrame(ByteCursor &data, ByteCursor &payload)
{
    m_frame = "command frame";
    const std::size_t at = data.offset();
    std::uint8_t lead = 0;
    if (!byte(data, "lead byte", lead))
        return false;
    if (lead > 0x01)
        return fail("lead byte " + hexByte(lead) + " at offset " + num(at)
            + ", expected 0x00 (key) or 0x01 (text)");
    // Lead 0x00 selects a key command and 0x01 a text command; anything above was refused just
    // before.
    const bool text = lead == 0x01;
    m_packet.kind = text ? CommandKind::Text : CommandKind::Key;
    m_frame = text ? "text command frame" : "key command frame";
    if (!applicationString(data, text ? AppString : TvAppString))
        return false;
    return payloadWindow(data, payload);
}

bool ConnectionDecoder::applicationString(ByteCursor &data, std::string_view expected)
{
    std::size_t n = 0;
    if (!length(data, "application string", n))
        return false;
    const std::size_t at = data.offset();
    // take(n) cannot overrun, because length() already checked n against the bytes remaining.
    const std::string_view app = data.take(n);
    if (app != expected)
        return fail("application string " + quoted(app) + " at offset " + num(at) + ", expected "
            + quoted(expected));
    return true;
}

bool ConnectionDecoder::payloadWindow(ByteCursor &data, ByteCursor &payload)
{
    std::size_t n = 0;
    if (!length(data, "payload", n))
        return false;
    // The payload cursor sees only these n bytes, so a payload check never reads into the next
    // frame.
    payload = data.split(n, "payload");
    return true;
}

bool ConnectionDecoder::identification(ByteCursor payload)
{
    // The payload is a copy, so these steps advance their own cursor.
    return fixedBytes(payload, "payload start", IdentStart)
        && base64Field(payload, "PC address", m_packet.pcAddress)
        && base64Field(payload, "MAC address", m_packet.macAddress)
        && base64Field(payload, "name", m_packet.name) && nothingAfter(payload, "name field");
}

bool ConnectionDecoder::control(const ByteCursor &payload)
{
    // The control payload must be exactly these two bytes, with nothing before or after them.
    const std::string_view got = payload.rest();
    if (got == ControlPayload)
        return true;
    const std::string shown
        = got.size() <= ControlPayload.size() ? hexBytes(got) : bytesCount(got.size());
    return fail("payload at offset " + num(payload.offset()) + " is "
        + (got.empty() ? "empty"s : shown) + ", expected 0xC8 0x00");
}

bool ConnectionDecoder::command(ByteCursor payload)
{
    const bool text = m_packet.kind == CommandKind::Text;
    const std::string what = text ? "text" : "key code";
    return fixedBytes(payload, "payload start", text ? TextStart : KeyStart)
        && base64Field(payload, what, m_packet.command) && nothingAfter(payload, what + " field");
}

bool ConnectionDecoder::packetEnd(const ByteCursor &data)
{
    m_frame = "after the packet";
    const std::string_view rest = data.rest();
    if (rest == LineEnd)
        return true;
    if (rest.empty())
        return fail("CR LF missing at offset " + num(data.offset()) + " (end of data)");
    // For rest "\r\nX" at offset 60 this reports "1 byte trailing after the CR LF at offset 62".
    if (rest.starts_with(LineEnd))
        return fail(bytesCount(rest.size() - LineEnd.size())
            + " trailing after the CR LF at offset " + num(data.offset() + LineEnd.size()));
    // At most two bytes are shown, e.g. "found 0x0A at offset 60" when only a lone LF arrived.
    const std::string_view found = rest.substr(0, std::min(rest.size(), LineEnd.size()));
    return fail("found " + hexBytes(found) + " at offset " + num(data.offset())
        + ", expected CR LF (0x0D 0x0A)");
}

bool ConnectionDecoder::byte(ByteCursor &c, const std::string &field, std::uint8_t &value)
{
    if (c.remaining() < 1)
        return fail(
            field + " at offset " + num(c.offset()) + " is missing (end of " + c.name() + ")");
    value = c.takeByte();
    return true;
}

bool ConnectionDecoder::fixedBytes(
    ByteCursor &c, const std::string &field, std::string_view expected)
{
    // substr clamps at the end, so near the end of the data got is shorter and cannot match; with
    // nothing left it reports "missing".
    const std::string_view got = c.rest().substr(0, expected.size());
    if (got != expected)
        return fail(field + " at offset " + num(c.offset()) + " is "
            + (got.empty() ? "missing"s : hexBytes(got)) + ", expected " + hexBytes(expected));
    // The cursor moves only after a match, so on failure it still points at the bad bytes.
    c.take(expected.size());
    return true;
}

// A length byte, its 0x00, and the check that the bytes it announces exist.
// A length of 256 or more has no valid encoding, so a wrapped length byte
// shows up as a mismatch further on.
bool ConnectionDecoder::length(ByteCursor &c, const std::string &what, std::size_t &n)
{
    const std::size_t at = c.offset();
    std::uint8_t value = 0;
    std::uint8_t zero = 0;
    // The second byte must exist and be 0x00; because only value is used, any length above 255
    // fails here or further on.
    if (!byte(c, what + " length byte", value)
        || !byte(c, "byte after the " + what + " length byte", zero))
        return false;
    if (zero != 0x00)
        return fail("byte after the " + what + " length byte at offset " + num(at + 1) + " is "
            + hexByte(zero) + ", expected 0x00");
    // For example, length byte 0x05 at offset 20 with 3 bytes left gives "... length byte 0x05 at
    // offset 20 but 3 bytes remain".
    if (value > c.remaining())
        return fail(what + " length byte " + hexByte(value) + " at offset " + num(at) + " but "
            + remainText(c));
    n = value;
    return true;
}

bool ConnectionDecoder::base64Field(ByteCursor &c, const std::string &what, std::string &value)
{
    const std::string field = what + " field";
    std::size_t n = 0;
    if (!length(c, field, n))
        return false;
    const std::size_t at = c.offset();
    const Base64Result decoded = decodeStrictBase64(c.take(n));
    if (!decoded.ok)
        return fail(field + ": " + decoded.problem + " at offset " + num(at + decoded.errorIndex));
    value = decoded.bytes;
    return true;
}

bool ConnectionDecoder::nothingAfter(const ByteCursor &c, const std::string &lastField)
{
    if (c.remaining() == 0)
        return true;
    // A payload with 2 extra bytes gives "2 bytes left over at offset ... after the name field".
    return fail(bytesCount(c.remaining()) + " left over at offset " + num(c.offset())
        + " after the " + lastField);
}

bool ConnectionDecoder::fail(const std::string &detail)
{
    // Always returns false, so callers can write return fail(...). Each call overwrites m_error,
    // but the && chains stop after the first one.
    m_error = m_frame + ": " + detail;
    return false;
}

} // namespace

DecodeResult decodeConnection(std::string_view bytes)
{
    return ConnectionDecoder(bytes).run();
}

} // namespace faketv
