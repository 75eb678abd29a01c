#include "base64.h"

#include <cstdint>

// Written by hand: the C++ standard library has no Base64, and a crypto
// library is far too heavy for these few lines.
std::string base64Encode(std::string_view bytes)
{
    static constexpr char Alphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group = std::uint32_t(std::uint8_t(bytes[at])) << 16
            | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8
            | std::uint32_t(std::uint8_t(bytes[at + 2]));
        out += Alphabet[group >> 18];
        out += Alphabet[(group >> 12) & 0x3F];
        out += Alphabet[(group >> 6) & 0x3F];
        out += Alphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() - at;
    if (rest == 0)
        return out;
    std::uint32_t group = std::uint32_t(std::uint8_t(bytes[at])) << 16;
    if (rest == 2)
        group |= std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
    out += Alphabet[group >> 18];
    out += Alphabet[(group >> 12) & 0x3F];
    out += rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
    return out;
}
