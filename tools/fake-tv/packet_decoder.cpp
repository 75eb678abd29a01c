#include "packet_decoder.h"

#include "byte_cursor.h"
#include "escaping.h"
#include "strict_base64.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace faketv {
namespace {

// What a correct client sends. Views carry explicit lengths: most of these
// hold zero bytes.
constexpr auto AppString = QByteArrayView("Vornek.iapp.samsung", 19);
constexpr auto TvAppString = QByteArrayView("Vornek.UED5500.iapp.samsung", 27);
constexpr auto IdentStart = QByteArrayView("\x64\x00", 2);
constexpr auto ControlPayload = QByteArrayView("\xC8\x00", 2);
constexpr auto KeyStart = QByteArrayView("\x00\x00\x00", 3);
constexpr auto TextStart = QByteArrayView("\x01\x00", 2);
constexpr auto LineEnd = QByteArrayView("\r\n", 2);

QString num(qsizetype n)
{
    return QString::number(n);
}

QString bytesCount(qsizetype n)
{
    return n == 1 ? u"1 byte"_s : u"%1 bytes"_s.arg(n);
}

// "70 bytes remain" or "1 byte remains in the payload".
QString remainText(const ByteCursor &c)
{
    const qsizetype n = c.remaining();
    const QString count = n == 1 ? u"1 byte remains"_s : u"%1 bytes remain"_s.arg(n);
    return c.name() == u"data" ? count : u"%1 in the %2"_s.arg(count, c.name());
}

// Walks one connection's bytes front to back. Every step returns false after
// recording the first fault; QString::arg is always given all its texts at
// once, so a "%1" inside decoded bytes can never be substituted.
class ConnectionDecoder {
public:
    explicit ConnectionDecoder(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    DecodeResult run();

private:
    bool frame(ByteCursor &data, const QString &name, QByteArrayView app, ByteCursor &payload);
    bool commandFrame(ByteCursor &data, ByteCursor &payload);
    bool applicationString(ByteCursor &data, QByteArrayView expected);
    bool payloadWindow(ByteCursor &data, ByteCursor &payload);
    bool identification(ByteCursor payload);
    bool control(const ByteCursor &payload);
    bool command(ByteCursor payload);
    bool packetEnd(const ByteCursor &data);
    bool byte(ByteCursor &c, const QString &field, quint8 &value);
    bool fixedBytes(ByteCursor &c, const QString &field, QByteArrayView expected);
    bool length(ByteCursor &c, const QString &what, qsizetype &n);
    bool base64Field(ByteCursor &c, const QString &what, QByteArray &value);
    bool nothingAfter(const ByteCursor &c, const QString &lastField);
    bool fail(const QString &detail);

    QByteArrayView m_bytes;
    QString m_frame;
    QString m_error;
    DecodedPacket m_packet;
};

DecodeResult ConnectionDecoder::run()
{
    if (m_bytes.isEmpty())
        return {std::nullopt, u"empty connection: no bytes received"_s};
    ByteCursor data(m_bytes, 0, m_bytes.size(), u"data"_s);
    ByteCursor payload;
    const bool ok = frame(data, u"identification frame"_s, AppString, payload)
        && identification(payload) && frame(data, u"control frame"_s, AppString, payload)
        && control(payload) && commandFrame(data, payload) && command(payload) && packetEnd(data);
    if (!ok)
        return {std::nullopt, m_error};
    return {m_packet, {}};
}

// Identification and control frame: lead byte 0x00, fixed application string.
bool ConnectionDecoder::frame(
    ByteCursor &data, const QString &name, QByteArrayView app, ByteCursor &payload)
{
    m_frame = name;
    const qsizetype at = data.offset();
    quint8 lead = 0;
    if (!byte(data, u"lead byte"_s, lead))
        return false;
    if (lead != 0x00)
        return fail(u"lead byte %1 at offset %2, expected 0x00"_s.arg(hexByte(lead), num(at)));
    return applicationString(data, app) && payloadWindow(data, payload);
}

// The lead byte tells a key command from a text command, and each kind has
// its own application string.
bool ConnectionDecoder::commandFrame(ByteCursor &data, ByteCursor &payload)
{
    m_frame = u"command frame"_s;
    const qsizetype at = data.offset();
    quint8 lead = 0;
    if (!byte(data, u"lead byte"_s, lead))
        return false;
    if (lead > 0x01)
        return fail(u"lead byte %1 at offset %2, expected 0x00 (key) or 0x01 (text)"_s.arg(
            hexByte(lead), num(at)));
    const bool text = lead == 0x01;
    m_packet.kind = text ? CommandKind::Text : CommandKind::Key;
    m_frame = text ? u"text command frame"_s : u"key command frame"_s;
    if (!applicationString(data, text ? AppString : TvAppString))
        return false;
    return payloadWindow(data, payload);
}

bool ConnectionDecoder::applicationString(ByteCursor &data, QByteArrayView expected)
{
    qsizetype n = 0;
    if (!length(data, u"application string"_s, n))
        return false;
    const qsizetype at = data.offset();
    const QByteArrayView app = data.take(n);
    if (app != expected)
        return fail(u"application string %1 at offset %2, expected %3"_s.arg(
            quoted(app), num(at), quoted(expected)));
    return true;
}

bool ConnectionDecoder::payloadWindow(ByteCursor &data, ByteCursor &payload)
{
    qsizetype n = 0;
    if (!length(data, u"payload"_s, n))
        return false;
    payload = data.split(n, u"payload"_s);
    return true;
}

bool ConnectionDecoder::identification(ByteCursor payload)
{
    return fixedBytes(payload, u"payload start"_s, IdentStart)
        && base64Field(payload, u"PC address"_s, m_packet.pcAddress)
        && base64Field(payload, u"MAC address"_s, m_packet.macAddress)
        && base64Field(payload, u"name"_s, m_packet.name) && nothingAfter(payload, u"name field"_s);
}

bool ConnectionDecoder::control(const ByteCursor &payload)
{
    const QByteArrayView got = payload.rest();
    if (got == ControlPayload)
        return true;
    const QString shown
        = got.size() <= ControlPayload.size() ? hexBytes(got) : bytesCount(got.size());
    return fail(u"payload at offset %1 is %2, expected 0xC8 0x00"_s.arg(
        num(payload.offset()), got.isEmpty() ? u"empty"_s : shown));
}

bool ConnectionDecoder::command(ByteCursor payload)
{
    const bool text = m_packet.kind == CommandKind::Text;
    const QString what = text ? u"text"_s : u"key code"_s;
    return fixedBytes(payload, u"payload start"_s, text ? TextStart : KeyStart)
        && base64Field(payload, what, m_packet.command)
        && nothingAfter(payload, what + u" field"_s);
}

bool ConnectionDecoder::packetEnd(const ByteCursor &data)
{
    m_frame = u"after the packet"_s;
    const QByteArrayView rest = data.rest();
    if (rest == LineEnd)
        return true;
    if (rest.isEmpty())
        return fail(u"CR LF missing at offset %1 (end of data)"_s.arg(num(data.offset())));
    if (rest.startsWith(LineEnd))
        return fail(u"%1 trailing after the CR LF at offset %2"_s.arg(
            bytesCount(rest.size() - LineEnd.size()), num(data.offset() + LineEnd.size())));
    const QByteArrayView found = rest.first(std::min(rest.size(), LineEnd.size()));
    return fail(u"found %1 at offset %2, expected CR LF (0x0D 0x0A)"_s.arg(
        hexBytes(found), num(data.offset())));
}

bool ConnectionDecoder::byte(ByteCursor &c, const QString &field, quint8 &value)
{
    if (c.remaining() < 1)
        return fail(
            u"%1 at offset %2 is missing (end of %3)"_s.arg(field, num(c.offset()), c.name()));
    value = c.takeByte();
    return true;
}

bool ConnectionDecoder::fixedBytes(ByteCursor &c, const QString &field, QByteArrayView expected)
{
    const QByteArrayView got = c.rest().first(std::min(c.remaining(), expected.size()));
    if (got != expected)
        return fail(u"%1 at offset %2 is %3, expected %4"_s.arg(field, num(c.offset()),
            got.isEmpty() ? u"missing"_s : hexBytes(got), hexBytes(expected)));
    c.take(expected.size());
    return true;
}

// A length byte, its 0x00, and the check that the bytes it announces exist.
// A length of 256 or more has no valid encoding, so a wrapped length byte
// shows up as a mismatch further on.
bool ConnectionDecoder::length(ByteCursor &c, const QString &what, qsizetype &n)
{
    const qsizetype at = c.offset();
    quint8 value = 0;
    quint8 zero = 0;
    if (!byte(c, what + u" length byte"_s, value)
        || !byte(c, u"byte after the "_s + what + u" length byte"_s, zero))
        return false;
    if (zero != 0x00)
        return fail(u"byte after the %1 length byte at offset %2 is %3, expected 0x00"_s.arg(
            what, num(at + 1), hexByte(zero)));
    if (value > c.remaining())
        return fail(u"%1 length byte %2 at offset %3 but %4"_s.arg(
            what, hexByte(value), num(at), remainText(c)));
    n = value;
    return true;
}

bool ConnectionDecoder::base64Field(ByteCursor &c, const QString &what, QByteArray &value)
{
    const QString field = what + u" field"_s;
    qsizetype n = 0;
    if (!length(c, field, n))
        return false;
    const qsizetype at = c.offset();
    const Base64Result decoded = decodeStrictBase64(c.take(n));
    if (!decoded.ok)
        return fail(
            u"%1: %2 at offset %3"_s.arg(field, decoded.problem, num(at + decoded.errorIndex)));
    value = decoded.bytes;
    return true;
}

bool ConnectionDecoder::nothingAfter(const ByteCursor &c, const QString &lastField)
{
    if (c.remaining() == 0)
        return true;
    return fail(u"%1 left over at offset %2 after the %3"_s.arg(
        bytesCount(c.remaining()), num(c.offset()), lastField));
}

bool ConnectionDecoder::fail(const QString &detail)
{
    m_error = u"%1: %2"_s.arg(m_frame, detail);
    return false;
}

} // namespace

DecodeResult decodeConnection(QByteArrayView bytes)
{
    return ConnectionDecoder(bytes).run();
}

} // namespace faketv
