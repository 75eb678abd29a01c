#include "frames.h"

#include "base64.h"

using namespace std::string_view_literals;

namespace {

constexpr char LeadKey = 0x00;
constexpr char LeadText = 0x01;

// Appends (length byte, 0x00, bytes); false when the length does not fit.
bool appendLengthPrefixed(std::string &out, std::string_view bytes)
{
    if (bytes.size() > MaxFieldLength)
        return false;
    out += static_cast<char>(bytes.size());
    out += '\0';
    out += bytes;
    return true;
}

bool appendBase64Field(std::string &out, std::string_view value)
{
    return appendLengthPrefixed(out, base64Encode(value));
}

std::optional<std::string> frame(char lead, std::string_view appString, std::string_view payload)
{
    std::string out;
    out.reserve(5 + appString.size() + payload.size());
    out += lead;
    if (!appendLengthPrefixed(out, appString) || !appendLengthPrefixed(out, payload))
        return std::nullopt;
    return out;
}

std::optional<std::string> packet(
    const PcIdentity &identity, const std::optional<std::string> &command)
{
    const auto head = packetHead(identity);
    if (!head || !command)
        return std::nullopt;
    return *head + *command;
}

} // namespace

std::optional<std::string> identFrame(const PcIdentity &identity)
{
    std::string payload("d\0"sv);
    if (!appendBase64Field(payload, identity.pcAddress)
        || !appendBase64Field(payload, identity.macAddress)
        || !appendBase64Field(payload, RemoteDisplayName))
        return std::nullopt;
    return frame(LeadKey, AppString, payload);
}

std::optional<std::string> packetHead(const PcIdentity &identity)
{
    const auto ident = identFrame(identity);
    if (!ident)
        return std::nullopt;
    return *ident + controlFrame();
}

std::string controlFrame()
{
    return *frame(LeadKey, AppString, "\xC8\0"sv);
}

std::optional<std::string> keyCommandFrame(std::string_view keyCode)
{
    std::string payload(3, '\0');
    if (!appendBase64Field(payload, keyCode))
        return std::nullopt;
    return frame(LeadKey, TvAppString, payload);
}

std::optional<std::string> textCommandFrame(std::string_view text)
{
    std::string payload("\x01\0"sv);
    if (!appendBase64Field(payload, text))
        return std::nullopt;
    return frame(LeadText, AppString, payload);
}

std::optional<std::string> buildKeyPacket(const PcIdentity &identity, std::string_view keyCode)
{
    return packet(identity, keyCommandFrame(keyCode));
}

std::optional<std::string> buildTextPacket(const PcIdentity &identity, std::string_view text)
{
    return packet(identity, textCommandFrame(text));
}
