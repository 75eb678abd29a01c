/*
 * Makes stored bytes showable as UTF-8: each valid sequence is copied whole, each byte that starts
 * none becomes the replacement character, and copying stops before the text would pass maxUnits
 * UTF-16 code units.
 */
#include "value_text.h"

#include <cstdint>

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0. No
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t sequenceLength(std::string_view bytes)
{
    // Callers pass a non-empty view; bytes[0] is read without a size check.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    // Leads 0xC0, 0xC1 and 0xF5 upward can only start overlong or too-large forms, so they fall
    // through to the final branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Catches overlong forms that the lead byte let through: E0 80 80 decodes to 0, which is below
    // least 0x800.
    if (code < least || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string valueText(std::string_view bytes, std::size_t maxUnits)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t units = 0;
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        // Characters beyond U+FFFF take two UTF-16 units.
        const std::size_t width = length == 4 ? 2 : 1;
        // Stops before a character that would not fit whole; a replaced byte counts as one unit,
        // so with maxUnits 3, "a" then a four-byte character fills it exactly.
        if (units + width > maxUnits)
            break;
        units += width;
        if (length == 0) {
            text.append(ReplacementCharacter);
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}
