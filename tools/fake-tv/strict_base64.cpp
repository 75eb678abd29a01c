#include "strict_base64.h"

#include "escaping.h"

#include <cstdint>

namespace faketv {
namespace {

// 6-bit value of a Base64 letter, or -1 for anything outside the alphabet.
int letterValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

Base64Result failure(std::size_t index, const std::string &problem)
{
    return Base64Result {false, {}, index, problem};
}

// Number of "=" at the end of a text whose length is a multiple of 4.
std::size_t paddingCount(std::string_view text)
{
    if (text.ends_with("=="))
        return 2;
    return text.ends_with('=') ? 1 : 0;
}

} // namespace

Base64Result decodeStrictBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return failure(
            0, "Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");

    const std::size_t padding = paddingCount(text);
    const std::size_t letters = text.size() - padding;
    std::string bytes;
    bytes.reserve(letters * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < letters; ++i) {
        const int value = letterValue(text[i]);
        if (value < 0) {
            const std::string what = text[i] == '='
                ? "padding \"=\" before the end"
                : "letter " + hexByte(static_cast<std::uint8_t>(text[i])) + " outside the alphabet";
            return failure(i, "Base64 " + what);
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFFu);
        }
    }
    // With padding, 2 or 4 bits of the last letter carry no data; a canonical
    // encoder leaves them zero.
    if ((bits & ((1u << bitCount) - 1u)) != 0)
        return failure(letters - 1,
            "Base64 letter \"" + std::string(1, text[letters - 1]) + "\" has unused bits set");
    return Base64Result {true, bytes, 0, {}};
}

} // namespace faketv
