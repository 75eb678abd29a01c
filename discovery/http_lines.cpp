/*
 * Splits the head of an SSDP or HTTP answer into lines and fields by plain ASCII rules: takeLine
 * peels one line at a time off a view, headerField splits a "name: value" line and trims both
 * parts, and equalsIgnoringCase compares names without a locale.
 */
#include "http_lines.h"

namespace {

bool isBlank(char c)
{
    // The range from '\t' to '\r' covers tab, LF, vertical tab, form feed and CR.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view takeLine(std::string_view &rest)
{
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without an LF takes all that is left, and rest becomes empty.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

bool isOkStatusLine(std::string_view line)
{
    // line[7] is the minor version digit; at least 12 characters are needed for "HTTP/1.x 200".
    if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[7] < '0' || line[7] > '9')
        return false;
    // Position 12 must end the line or be a space, so "HTTP/1.1 2000" is refused.
    return line.substr(8).starts_with(" 200") && (line.size() == 12 || line[12] == ' ');
}

std::optional<HeaderField> headerField(std::string_view line)
{
    const std::size_t colon = line.find(':');
    // A colon in first place would give an empty name.
    if (colon == 0 || colon == std::string_view::npos)
        return std::nullopt;
    return HeaderField {trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
