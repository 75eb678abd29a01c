// The fake TV's decoder on any bytes: it answers with a packet or a reason,
// and a packet it accepts is exactly what the builders make of its fields.

#include "frames.h"
#include "fuzz_check.h"
#include "packet_decoder.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const faketv::DecodeResult result = faketv::decodeConnection(bytes);
    fuzzCheck(result.packet.has_value() == result.error.empty(), "a packet or a reason");
    if (!result.packet || result.packet->name != RemoteDisplayName)
        return 0;

    const faketv::DecodedPacket &packet = *result.packet;
    const PcIdentity identity {packet.pcAddress, packet.macAddress};
    const auto rebuilt = packet.kind == faketv::CommandKind::Key
        ? buildKeyPacket(identity, packet.command)
        : buildTextPacket(identity, packet.command);
    // Only a command of 256 bytes or more, which the decoder takes by the
    // low bits of its length, has no packet the builders would make.
    if (rebuilt)
        fuzzCheck(*rebuilt + "\r\n" == bytes, "an accepted packet is the built one");
    return 0;
}
