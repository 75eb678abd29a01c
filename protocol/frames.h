#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Pure builders of the TV's remote-control packets: three frames, every
// string preceded by a one-byte length and a zero byte. No socket here.

inline constexpr QByteArrayView RemoteDisplayName = "Vornek Telequill";
inline constexpr QByteArrayView AppString = "Vornek.iapp.samsung";
inline constexpr QByteArrayView TvAppString = "Vornek.UED5500.iapp.samsung";

// A length byte holds 0..255; anything longer cannot be framed.
inline constexpr qsizetype MaxFieldLength = 255;
// Text payload = 01 00, length byte, 00, Base64 (4 * ceil(n / 3) letters)
// must stay <= 255, so the Base64 text stays <= 248 letters: n <= 186.
inline constexpr qsizetype MaxTextBytes = 186;
// Key payload = 00 00 00, length byte, 00, Base64: the same bound.
inline constexpr qsizetype MaxKeyCodeBytes = 186;

// How the PC presents itself in every packet, sent exactly as stored.
struct PcIdentity {
    QByteArray pcAddress; // e.g. "192.168.1.34"
    QByteArray macAddress; // e.g. "00-11-22-33-44-55"
};

// Each returns nothing when a length would not fit its length byte; a
// truncated length byte would make the TV misread the rest of the packet.
std::optional<QByteArray> identFrame(const PcIdentity &identity);
QByteArray controlFrame();
std::optional<QByteArray> keyCommandFrame(const QByteArray &keyCode);
std::optional<QByteArray> textCommandFrame(const QByteArray &text);

// A packet is its head (identFrame, then controlFrame) and a command frame.
// The head depends on the identity alone: whoever sends many packets for
// one identity may build it once.
std::optional<QByteArray> packetHead(const PcIdentity &identity);

std::optional<QByteArray> buildKeyPacket(const PcIdentity &identity, const QByteArray &keyCode);
std::optional<QByteArray> buildTextPacket(const PcIdentity &identity, const QByteArray &text);
