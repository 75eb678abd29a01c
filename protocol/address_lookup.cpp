#include "address_lookup.h"

#include "port_text.h"

#include <algorithm>
#include <array>

#include <arpa/inet.h>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The decimal digits of every script (general category Nd), Unicode 14.0,
// as the window's toolkit classifies them; generated from Python's
// unicodedata (unidata_version 14.0.0). A host that begins with any of them
// is meant as an address, never a name: the resolver's IDN mapping would
// otherwise turn "１２７.０.０.１" into a loopback address. The C++ library
// has no Unicode character classes, and 62 ranges are all that is needed.
constexpr std::array<Range, 62> DecimalDigits {{
    {0x30, 0x39},
    {0x660, 0x669},
    {0x6F0, 0x6F9},
    {0x7C0, 0x7C9},
    {0x966, 0x96F},
    {0x9E6, 0x9EF},
    {0xA66, 0xA6F},
    {0xAE6, 0xAEF},
    {0xB66, 0xB6F},
    {0xBE6, 0xBEF},
    {0xC66, 0xC6F},
    {0xCE6, 0xCEF},
    {0xD66, 0xD6F},
    {0xDE6, 0xDEF},
    {0xE50, 0xE59},
    {0xED0, 0xED9},
    {0xF20, 0xF29},
    {0x1040, 0x1049},
    {0x1090, 0x1099},
    {0x17E0, 0x17E9},
    {0x1810, 0x1819},
    {0x1946, 0x194F},
    {0x19D0, 0x19D9},
    {0x1A80, 0x1A89},
    {0x1A90, 0x1A99},
    {0x1B50, 0x1B59},
    {0x1BB0, 0x1BB9},
    {0x1C40, 0x1C49},
    {0x1C50, 0x1C59},
    {0xA620, 0xA629},
    {0xA8D0, 0xA8D9},
    {0xA900, 0xA909},
    {0xA9D0, 0xA9D9},
    {0xA9F0, 0xA9F9},
    {0xAA50, 0xAA59},
    {0xABF0, 0xABF9},
    {0xFF10, 0xFF19},
    {0x104A0, 0x104A9},
    {0x10D30, 0x10D39},
    {0x11066, 0x1106F},
    {0x110F0, 0x110F9},
    {0x11136, 0x1113F},
    {0x111D0, 0x111D9},
    {0x112F0, 0x112F9},
    {0x11450, 0x11459},
    {0x114D0, 0x114D9},
    {0x11650, 0x11659},
    {0x116C0, 0x116C9},
    {0x11730, 0x11739},
    {0x118E0, 0x118E9},
    {0x11950, 0x11959},
    {0x11C50, 0x11C59},
    {0x11D50, 0x11D59},
    {0x11DA0, 0x11DA9},
    {0x16A60, 0x16A69},
    {0x16AC0, 0x16AC9},
    {0x16B50, 0x16B59},
    {0x1D7CE, 0x1D7FF},
    {0x1E140, 0x1E149},
    {0x1E2F0, 0x1E2F9},
    {0x1E950, 0x1E959},
    {0x1FBF0, 0x1FBF9},
}};

// The first character of a UTF-8 text; nothing when its bytes are no
// well-formed character.
std::optional<char32_t> firstCharacter(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4))
        return std::nullopt;
    if (text.size() < length)
        return std::nullopt;
    char32_t c = length == 1 ? char32_t(lead) : char32_t(lead & (0x3Fu >> (length - 1)));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

bool beginsWithDigit(std::string_view text)
{
    const std::optional<char32_t> c = firstCharacter(text);
    return c && std::any_of(DecimalDigits.begin(), DecimalDigits.end(), [&](const Range &r) {
        return *c >= r.first && *c <= r.last;
    });
}

// How many bytes of the text, from `at`, make a control character: U+0000 to
// U+001F and U+007F are one byte, U+0080 to U+009F are two in UTF-8; zero
// for any other character.
std::size_t controlLength(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F)
        return 1;
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

char32_t controlCharacter(std::string_view text, std::size_t at, std::size_t length)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    return length == 1 ? byte : static_cast<unsigned char>(text[at + 1]);
}

} // namespace

HostPlan planHost(std::string_view host)
{
    if (host.empty() || holdsControlCharacter(host))
        return {};
    if (!beginsWithDigit(host))
        return {HostKind::Name, 0};
    const std::string terminated(host);
    in_addr parsed {};
    if (inet_pton(AF_INET, terminated.c_str(), &parsed) != 1)
        return {};
    // Linux connects 0.0.0.0 to this very machine; a TV is never there.
    if (parsed.s_addr == htonl(INADDR_ANY))
        return {};
    return {HostKind::DottedQuad, parsed.s_addr};
}

std::optional<std::uint16_t> lookUpPort(std::string_view port)
{
    const PortText read = readPortText(port);
    switch (read.kind) {
    case PortText::Kind::NoPort:
        return 0;
    case PortText::Kind::Number:
        return read.number;
    case PortText::Kind::ServiceName:
        return lookUpService(port);
    case PortText::Kind::Invalid:
        break;
    }
    return std::nullopt;
}

bool holdsControlCharacter(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (controlLength(text, at) != 0)
            return true;
    }
    return false;
}

std::string escapeControlCharacters(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = controlLength(text, at);
        if (length == 0) {
            escaped += text[at++];
            continue;
        }
        const char32_t c = controlCharacter(text, at, length);
        if (c == 0)
            escaped += "\\0";
        else
            escaped += {'\\', 'x', Hex[c >> 4], Hex[c & 0xF]};
        at += length;
    }
    return escaped;
}
