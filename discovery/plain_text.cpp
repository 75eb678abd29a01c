#include "plain_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Unicode's format characters (general category Cf), Unicode 14.0, as the
// window's toolkit classifies them; generated from Python's unicodedata
// (unidata_version 14.0.0). The C++ library has no Unicode character
// classes, and ICU would be the largest library of a program that sends
// key presses: a table of 21 ranges is all that is needed.
constexpr std::array<Range, 21> FormatCharacters {{
    {0x00AD, 0x00AD},
    {0x0600, 0x0605},
    {0x061C, 0x061C},
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x0890, 0x0891},
    {0x08E2, 0x08E2},
    {0x180E, 0x180E},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x2064},
    {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},
    {0x13430, 0x13438},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

// The space separators (category Zs) besides U+0020, same Unicode version:
// blanks like any other.
constexpr std::array<Range, 6> SpaceSeparators {{
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
}};

template <std::size_t N> bool isIn(const std::array<Range, N> &ranges, char32_t c)
{
    return std::any_of(ranges.begin(), ranges.end(),
        [c](const Range &range) { return c >= range.first && c <= range.last; });
}

enum class Keep { Character, Blank, Nothing };

Keep keepOf(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
        return Keep::Blank; // controls, line and paragraph separators
    if (c == u' ' || isIn(SpaceSeparators, c))
        return Keep::Blank;
    if (isIn(FormatCharacters, c) || (c >= 0xD800 && c <= 0xDFFF))
        return Keep::Nothing;
    return Keep::Character;
}

struct Decoded {
    std::optional<char32_t> character; // nothing: bytes that are no UTF-8
    std::size_t length; // bytes taken, at least one
};

// One character from the front of text, by the strict rules: no overlong
// form, nothing beyond U+10FFFF. A bad sequence costs its first byte only,
// so what follows it is read again from there.
Decoded decodeOne(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07u, least = 0x10000;
    } else {
        return {std::nullopt, 1};
    }
    if (text.size() < length)
        return {std::nullopt, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {std::nullopt, 1};
        c = (c << 6) | (byte(i) & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF)
        return {std::nullopt, 1};
    // An encoded surrogate decodes, and is then dropped like an unpaired one.
    return {c, length};
}

} // namespace

std::string plainLine(std::string_view text, std::size_t maxLength)
{
    std::string line;
    line.reserve(text.size());
    std::size_t units = 0; // UTF-16 units in line
    bool blankPending = false;
    while (!text.empty()) {
        const Decoded decoded = decodeOne(text);
        const std::string_view bytes = text.substr(0, decoded.length);
        text.remove_prefix(decoded.length);
        if (!decoded.character)
            continue;
        switch (keepOf(*decoded.character)) {
        case Keep::Nothing:
            continue;
        case Keep::Blank:
            blankPending = !line.empty();
            continue;
        case Keep::Character:
            break;
        }
        const std::size_t width = *decoded.character > 0xFFFF ? 2 : 1;
        const std::size_t blank = blankPending ? 1 : 0;
        // A character past the limit ends the line; a blank before it goes too.
        if (units + blank + width > maxLength)
            break;
        if (blankPending)
            line += ' ';
        blankPending = false;
        line += bytes;
        units += blank + width;
    }
    return line;
}
