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
    return appendLengthPrefixed(out, base64Encode(value));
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

std::optional<QByteArray> packet(
    const PcIdentity &identity, const std::optional<QByteArray> &command)
{
    const auto head = packetHead(identity);
    if (!head || !command)
        return std::nullopt;
    return *head + *command;
}

} // namespace

std::optional<QByteArray> identFrame(const PcIdentity &identity)
{
    QByteArray payload("d\0", 2);
    if (!appendBase64Field(payload, identity.pcAddress)
        || !appendBase64Field(payload, identity.macAddress)
        || !appendBase64Field(payload, RemoteDisplayName.toByteArray()))
        return std::nullopt;
    return frame(LeadKey, AppString, payload);
}

std::optional<QByteArray> packetHead(const PcIdentity &identity)
{
    const auto ident = identFrame(identity);
    if (!ident)
        return std::nullopt;
    return *ident + controlFrame();
}

QByteArray controlFrame()
{
    return *frame(LeadKey, AppString, QByteArray("\xC8\0", 2));
}

std::optional<QByteArray> keyCommandFrame(const QByteArray &keyCode)
{
    QByteArray payload(3, '\0');
    if (!appendBase64Field(payload, keyCode))
        return std::nullopt;
    return frame(LeadKey, TvAppString, payload);
}

std::optional<QByteArray> textCommandFrame(const QByteArray &text)
{
    QByteArray payload("\x01\0", 2);
    if (!appendBase64Field(payload, text))
        return std::nullopt;
    return frame(LeadText, AppString, payload);
}

std::optional<QByteArray> buildKeyPacket(const PcIdentity &identity, const QByteArray &keyCode)
{
    return packet(identity, keyCommandFrame(keyCode));
}

std::optional<QByteArray> buildTextPacket(const PcIdentity &identity, const QByteArray &text)
{
    return packet(identity, textCommandFrame(text));
}
