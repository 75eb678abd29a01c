#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Pure builders of the TV's remote-control packets: three frames, every
// string preceded by a one-byte length and a zero byte. No socket here.

inline constexpr std::string_view RemoteDisplayName = "Vornek Telequill";
inline constexpr std::string_view AppString = "Vornek.iapp.samsung";
inline constexpr std::string_view TvAppString = "Vornek.UED5500.iapp.samsung";

// A length byte holds 0..255; anything longer cannot be framed.
inline constexpr std::size_t MaxFieldLength = 255;
// Text payload = 01 00, length byte, 00, Base64 (4 * ceil(n / 3) letters)
// must stay <= 255, so the Base64 text stays <= 248 letters: n <= 186.
inline constexpr std::size_t MaxTextBytes = 186;
// Key payload = 00 00 00, length byte, 00, Base64: the same bound.
inline constexpr std::size_t MaxKeyCodeBytes = 186;

// How the PC presents itself in every packet, sent exactly as stored.
struct PcIdentity {
    std::string pcAddress; // e.g. "192.168.1.34"
    std::string macAddress; // e.g. "00-11-22-33-44-55"

    bool operator==(const PcIdentity &) const = default;
};

// Each returns nothing when a length would not fit its length byte; a
// truncated length byte would make the TV misread the rest of the packet.
std::optional<std::string> identFrame(const PcIdentity &identity);
std::string controlFrame();
std::optional<std::string> keyCommandFrame(std::string_view keyCode);
std::optional<std::string> textCommandFrame(std::string_view text);

// A packet is its head (identFrame, then controlFrame) and a command frame.
// The head depends on the identity alone: whoever sends many packets for
// one identity may build it once.
std::optional<std::string> packetHead(const PcIdentity &identity);

std::optional<std::string> buildKeyPacket(const PcIdentity &identity, std::string_view keyCode);
std::optional<std::string> buildTextPacket(const PcIdentity &identity, std::string_view text);
