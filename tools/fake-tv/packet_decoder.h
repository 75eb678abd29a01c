#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace faketv {

enum class CommandKind { Key, Text };

// One well-formed packet, every field already decoded from Base64.
struct DecodedPacket {
    CommandKind kind = CommandKind::Key;
    std::string command; // the key code or the text
    std::string pcAddress;
    std::string macAddress;
    std::string name;
};

// Either a packet or the reason why the bytes are not one. The reason names
// the frame, the field and the byte offset within the connection's data.
struct DecodeResult {
    std::optional<DecodedPacket> packet;
    std::string error;
};

// Decodes everything one connection delivered: identification, control and
// command frame, then exactly CR LF. Pure and strict; the first fault wins.
//
// A length byte holds only the low 8 bits of its length. The command frame
// runs to the CR LF at the end of the data, so its payload and command field
// may be 256 bytes or longer when the low bits match; lengths in the first two
// frames must fit their byte.
DecodeResult decodeConnection(std::string_view bytes);

} // namespace faketv
