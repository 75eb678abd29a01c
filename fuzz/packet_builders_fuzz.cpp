// The packet builders on any identity and command: a packet is built exactly
// when every length fits its byte, and the fake TV decodes it back to the
// very fields it was built from.

#include "frames.h"
#include "fuzz_check.h"
#include "packet_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The length of the Base64 text of n bytes.
std::size_t base64Length(std::size_t n)
{
    return (n + 2) / 3 * 4;
}

// A Base64 field is its length byte, a zero byte and the text.
std::size_t fieldLength(std::size_t n)
{
    return 2 + base64Length(n);
}

bool fits(const PcIdentity &identity, const std::string &command, bool text)
{
    const std::size_t ident = 2 + fieldLength(identity.pcAddress.size())
        + fieldLength(identity.macAddress.size()) + fieldLength(RemoteDisplayName.size());
    const std::size_t commandPayload = (text ? 2 : 3) + fieldLength(command.size());
    return base64Length(identity.pcAddress.size()) <= 255
        && base64Length(identity.macAddress.size()) <= 255 && ident <= 255 && commandPayload <= 255;
}

// Takes a part whose length is given by the next byte (the rest when short).
std::string takePart(std::string_view &input)
{
    if (input.empty())
        return {};
    const std::size_t length
        = std::min(std::size_t(static_cast<std::uint8_t>(input[0])), input.size() - 1);
    const std::string part(input.substr(1, length));
    input = input.substr(1 + length);
    return part;
}

} // namespace

// Input: a byte choosing key or text, then PC address and MAC each after
// its length byte, then the command.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const bool text = (input[0] & 1) != 0;
    input = input.substr(1);
    PcIdentity identity;
    identity.pcAddress = takePart(input);
    identity.macAddress = takePart(input);
    const std::string command(input);

    const auto packet
        = text ? buildTextPacket(identity, command) : buildKeyPacket(identity, command);
    fuzzCheck(packet.has_value() == fits(identity, command, text),
        "built exactly when every length fits");
    if (!packet)
        return 0;

    const faketv::DecodeResult result = faketv::decodeConnection(*packet + "\r\n");
    fuzzCheck(result.packet.has_value(), "the fake TV accepts every built packet");
    const faketv::DecodedPacket &decoded = *result.packet;
    fuzzCheck(decoded.kind == (text ? faketv::CommandKind::Text : faketv::CommandKind::Key),
        "the kind decodes back");
    fuzzCheck(decoded.command == command, "the command decodes back");
    fuzzCheck(decoded.pcAddress == identity.pcAddress, "the PC address decodes back");
    fuzzCheck(decoded.macAddress == identity.macAddress, "the MAC decodes back");
    fuzzCheck(decoded.name == RemoteDisplayName, "the name decodes back");
    return 0;
}
