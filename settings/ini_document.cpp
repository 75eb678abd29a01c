#include "ini_document.h"

#include <cstddef>
#include <vector>

namespace ini {
namespace {

constexpr std::size_t None = std::string_view::npos;

struct Line {
    std::size_t begin = 0; // offset of the first byte
    std::size_t end = 0; // offset just past the text, before its line end
    std::size_t next = 0; // offset of the following line
};

// Editors on other systems start a UTF-8 file with it; it is no part of
// the first line's text.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::size_t contentStart(std::string_view file)
{
    return file.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

// A line ends at CR LF, LF or a lone CR (classic Mac files), whichever
// comes first; the file's last line may have no end.
std::vector<Line> splitLines(std::string_view file)
{
    std::vector<Line> lines;
    std::size_t pos = contentStart(file);
    while (pos < file.size()) {
        std::size_t end = file.find_first_of("\r\n", pos);
        if (end == None)
            end = file.size();
        std::size_t next = end;
        if (next < file.size())
            next += file.substr(next).starts_with("\r\n") ? 2u : 1u;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// The blanks and line-end bytes that trimming removes.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && isSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back()))
        t.remove_suffix(1);
    return t;
}

std::string_view text(std::string_view file, const Line &line)
{
    return trimmed(file.substr(line.begin, line.end - line.begin));
}

bool isComment(std::string_view t)
{
    return t.starts_with(';') || t.starts_with('#');
}

// The section name when the line opens a section.
std::optional<std::string_view> sectionName(std::string_view t)
{
    if (!t.starts_with('['))
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == None)
        return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view t)
{
    if (isComment(t))
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == None || eq == 0)
        return std::nullopt;
    return KeyValue {trimmed(t.substr(0, eq)), trimmed(t.substr(eq + 1))};
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// Where a section's lines are: [first, last] of its body, header index.
struct SectionSpan {
    std::optional<std::size_t> header;
    std::size_t lastEntry = 0; // last key line of the section, or the header
    std::optional<std::size_t> keyLine; // the matching key's line, if any
};

SectionSpan findSection(std::string_view file, const std::vector<Line> &lines,
    std::string_view section, std::string_view key)
{
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = text(file, lines[i]);
        if (const auto name = sectionName(t)) {
            if (span.header)
                break;
            if (sameName(*name, section)) {
                span.header = i;
                span.lastEntry = i;
            }
            continue;
        }
        if (!span.header)
            continue;
        if (const auto kv = keyValue(t)) {
            span.lastEntry = i;
            if (!span.keyLine && sameName(kv->key, key))
                span.keyLine = i;
        }
    }
    return span;
}

// A line added next to `line` ends as that line does; when it has no line
// end (the last line), as the file's first line does, else with LF.
std::string_view lineEndNear(
    std::string_view file, const std::vector<Line> &lines, const Line &line)
{
    if (line.next > line.end)
        return file.substr(line.end, line.next - line.end);
    for (const Line &other : lines) {
        if (other.next > other.end)
            return file.substr(other.end, other.next - other.end);
    }
    return "\n";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Where the value stands in a key line: after the blanks that follow '=',
// before the blanks that end the line. Replacing just these bytes keeps the
// user's indentation and spacing.
struct ValueSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

ValueSpan valueSpan(std::string_view file, const Line &line)
{
    std::size_t begin = file.find('=', line.begin) + 1;
    while (begin < line.end && isBlank(file[begin]))
        ++begin;
    std::size_t end = line.end;
    while (end > begin && isBlank(file[end - 1]))
        --end;
    return {begin, end};
}

} // namespace

std::optional<std::string> readValue(
    std::string_view file, std::string_view section, std::string_view key)
{
    const std::vector<Line> lines = splitLines(file);
    const SectionSpan span = findSection(file, lines, section, key);
    if (!span.keyLine)
        return std::nullopt;
    return std::string(keyValue(text(file, lines[*span.keyLine]))->value);
}

std::string withValue(
    std::string_view file, std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = splitLines(file);
    const SectionSpan span = findSection(file, lines, section, key);
    std::string out;
    out.reserve(file.size() + key.size() + value.size() + section.size() + 8);

    if (span.keyLine) {
        const ValueSpan old = valueSpan(file, lines[*span.keyLine]);
        out.append(file.substr(0, old.begin)).append(value).append(file.substr(old.end));
        return out;
    }

    if (span.header) {
        // The new line takes over the line end of the one it follows, which
        // gets one of the same kind.
        const Line &after = lines[span.lastEntry];
        out.append(file.substr(0, after.end));
        out.append(lineEndNear(file, lines, after)).append(key).append(1, '=').append(value);
        out.append(file.substr(after.end));
        return out;
    }

    const std::string_view eol
        = lines.empty() ? std::string_view("\n") : lineEndNear(file, lines, lines.back());
    out.append(file);
    if (!lines.empty() && lines.back().next == lines.back().end)
        out.append(eol);
    out.append(1, '[').append(section).append(1, ']').append(eol);
    out.append(key).append(1, '=').append(value).append(eol);
    return out;
}

} // namespace ini
