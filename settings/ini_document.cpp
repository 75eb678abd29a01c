#include "ini_document.h"

#include <QList>

namespace ini {
namespace {

struct Line {
    qsizetype begin = 0; // offset of the first byte
    qsizetype end = 0; // offset just past the text, before its line end
    qsizetype next = 0; // offset of the following line
};

// Editors on other systems start a UTF-8 file with it; it is no part of
// the first line's text.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

qsizetype contentStart(QByteArrayView file)
{
    return file.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

// A line ends at CR LF, LF or a lone CR (classic Mac files), whichever
// comes first; the file's last line may have no end.
QList<Line> splitLines(QByteArrayView file)
{
    QList<Line> lines;
    qsizetype pos = contentStart(file);
    while (pos < file.size()) {
        qsizetype end = pos;
        while (end < file.size() && file[end] != '\n' && file[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < file.size())
            next += file.sliced(next).startsWith("\r\n") ? 2 : 1;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QByteArrayView text(QByteArrayView file, const Line &line)
{
    return file.sliced(line.begin, line.end - line.begin).trimmed();
}

bool isComment(QByteArrayView t)
{
    return t.startsWith(';') || t.startsWith('#');
}

// The section name when the line opens a section.
std::optional<QByteArrayView> sectionName(QByteArrayView t)
{
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.sliced(1, close - 1).trimmed();
}

struct KeyValue {
    QByteArrayView key;
    QByteArrayView value;
};

std::optional<KeyValue> keyValue(QByteArrayView t)
{
    if (isComment(t))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    return KeyValue {t.first(eq).trimmed(), t.sliced(eq + 1).trimmed()};
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: [first, last] of its body, header index.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype lastEntry = -1; // last key line of the section, or the header
    qsizetype keyLine = -1; // the matching key's line, if any
};

SectionSpan findSection(
    QByteArrayView file, const QList<Line> &lines, QByteArrayView section, QByteArrayView key)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView t = text(file, lines[i]);
        if (const auto name = sectionName(t)) {
            if (span.header >= 0)
                break;
            if (sameName(*name, section))
                span.header = span.lastEntry = i;
            continue;
        }
        if (span.header < 0)
            continue;
        if (const auto kv = keyValue(t)) {
            span.lastEntry = i;
            if (span.keyLine < 0 && sameName(kv->key, key))
                span.keyLine = i;
        }
    }
    return span;
}

// A line added next to `line` ends as that line does; when it has no line
// end (the last line), as the file's first line does, else with LF.
QByteArrayView lineEndNear(QByteArrayView file, const QList<Line> &lines, const Line &line)
{
    if (line.next > line.end)
        return file.sliced(line.end, line.next - line.end);
    for (const Line &other : lines) {
        if (other.next > other.end)
            return file.sliced(other.end, other.next - other.end);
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
    qsizetype begin = 0;
    qsizetype end = 0;
};

ValueSpan valueSpan(QByteArrayView file, const Line &line)
{
    qsizetype begin = file.indexOf('=', line.begin) + 1;
    while (begin < line.end && isBlank(file[begin]))
        ++begin;
    qsizetype end = line.end;
    while (end > begin && isBlank(file[end - 1]))
        --end;
    return {begin, end};
}

} // namespace

std::optional<QByteArray> readValue(QByteArrayView file, QByteArrayView section, QByteArrayView key)
{
    const QList<Line> lines = splitLines(file);
    const SectionSpan span = findSection(file, lines, section, key);
    if (span.keyLine < 0)
        return std::nullopt;
    return keyValue(text(file, lines[span.keyLine]))->value.toByteArray();
}

QByteArray withValue(
    QByteArrayView file, QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const QList<Line> lines = splitLines(file);
    const SectionSpan span = findSection(file, lines, section, key);
    QByteArray out;
    out.reserve(file.size() + key.size() + value.size() + section.size() + 8);

    if (span.keyLine >= 0) {
        const ValueSpan old = valueSpan(file, lines[span.keyLine]);
        out.append(file.first(old.begin)).append(value).append(file.sliced(old.end));
        return out;
    }

    if (span.header >= 0) {
        // The new line takes over the line end of the one it follows, which
        // gets one of the same kind.
        const Line &after = lines[span.lastEntry];
        out.append(file.first(after.end));
        out.append(lineEndNear(file, lines, after)).append(key).append('=').append(value);
        out.append(file.sliced(after.end));
        return out;
    }

    const QByteArrayView eol
        = lines.isEmpty() ? QByteArrayView("\n") : lineEndNear(file, lines, lines.last());
    out.append(file);
    if (!lines.isEmpty() && lines.last().next == lines.last().end)
        out.append(eol);
    out.append('[').append(section).append(']').append(eol);
    out.append(key).append('=').append(value).append(eol);
    return out;
}

} // namespace ini
