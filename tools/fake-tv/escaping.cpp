/*
 * Renders raw bytes as printable text for report lines, either as hex listings or as escaped
 * strings. Both escaping forms share one loop and differ only in whether a backslash or double
 * quote gets a backslash; hexByte and hexBytes share the nibble lookup.
 */
#include "escaping.h"

namespace faketv {
namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

void appendHex(std::string &out, std::uint8_t byte)
{
    // High nibble first, then low nibble: 0xC8 gives "C8".
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
}

std::string escape(std::string_view bytes, bool quotes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (quotes && (c == '\\' || c == '"')) {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            out += "\\x";
            appendHex(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string hexByte(std::uint8_t byte)
{
    std::string text = "0x";
    appendHex(text, byte);
    return text;
}

std::string hexBytes(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += hexByte(static_cast<std::uint8_t>(c));
    }
    return out;
}

std::string escapeBytes(std::string_view bytes)
{
    return escape(bytes, true);
}

std::string escapeNonPrintable(std::string_view bytes)
{
    return escape(bytes, false);
}

std::string quoted(std::string_view bytes)
{
    return '"' + escapeBytes(bytes) + '"';
}

} // namespace faketv
