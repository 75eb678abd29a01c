#include "frames.h"

#include "base64.h"

namespace {

constexpr char LeadKey = 0x00;
constexpr char LeadText = 0x01;

// Appends (length byte, 0x00, bytes); false when the length does not fit.
bool appendLengthPrefixed(QByteArray &out, QByteArrayView bytes)
{
    if (bytes.size() > MaxFieldLength)
        return false;
    out.append(static_cast<char>(bytes.size()));
    out.append('\0');
    out.append(bytes);
    return true;
}

bool appendBase64Field(QByteArray &out, const QByteArray &value)
{
    return appendLengthPrefixed(out, Base64Encode(value));
}

std::optional<QByteArray> frame(char lead, QByteArrayView appString, const QByteArray &payload)
{
    QByteArray out;
    out.reserve(5 + appString.size() + payload.size());
    out.append(lead);
    if (!appendLengthPrefixed(out, appString) || !appendLengthPrefixed(out, payload))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> packet(const PcIdentity &identity,
                                 const std::optional<QByteArray> &command)
{
    const auto ident = IdentFrame(identity);
    if (!ident || !command)
        return std::nullopt;
    return *ident + ControlFrame() + *command;
}

} // namespace

std::optional<QByteArray> IdentFrame(const PcIdentity &identity)
{
    QByteArray payload("d\0", 2);
    if (!appendBase64Field(payload, identity.PcAddress)
        || !appendBase64Field(payload, identity.PcMacAddress)
        || !appendBase64Field(payload, RemoteDisplayName.toByteArray()))
        return std::nullopt;
    return frame(LeadKey, AppString, payload);
}

QByteArray ControlFrame()
{
    return *frame(LeadKey, AppString, QByteArray("\xC8\0", 2));
}

std::optional<QByteArray> KeyCommandFrame(const QByteArray &keyCode)
{
    QByteArray payload(3, '\0');
    if (!appendBase64Field(payload, keyCode))
        return std::nullopt;
    return frame(LeadKey, TvAppString, payload);
}

std::optional<QByteArray> TextCommandFrame(const QByteArray &text)
{
    QByteArray payload("\x01\0", 2);
    if (!appendBase64Field(payload, text))
        return std::nullopt;
    return frame(LeadText, AppString, payload);
}

std::optional<QByteArray> BuildKeyPacket(const PcIdentity &identity, const QByteArray &keyCode)
{
    return packet(identity, KeyCommandFrame(keyCode));
}

std::optional<QByteArray> BuildTextPacket(const PcIdentity &identity, const QByteArray &text)
{
    return packet(identity, TextCommandFrame(text));
}
