#include "ini_document.h"

#include <QList>

namespace ini {
namespace {

struct Line {
    qsizetype begin = 0; // offset of the first byte
    qsizetype end = 0;   // offset just past the text, before CR LF or LF
    qsizetype next = 0;  // offset of the following line
};

QList<Line> splitLines(QByteArrayView file)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < file.size()) {
        qsizetype lf = file.indexOf('\n', pos);
        const qsizetype next = lf < 0 ? file.size() : lf + 1;
        qsizetype end = lf < 0 ? file.size() : lf;
        if (end > pos && file[end - 1] == '\r')
            --end;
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
    return KeyValue{t.first(eq).trimmed(), t.sliced(eq + 1).trimmed()};
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: [first, last] of its body, header index.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype lastEntry = -1; // last key line of the section, or the header
    qsizetype keyLine = -1;   // the matching key's line, if any
};

SectionSpan findSection(QByteArrayView file, const QList<Line> &lines, QByteArrayView section,
                        QByteArrayView key)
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

QByteArrayView lineEndOf(QByteArrayView file)
{
    return file.contains("\r\n") ? QByteArrayView("\r\n") : QByteArrayView("\n");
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
    const QByteArrayView eol = lineEndOf(file);
    QByteArray out;
    out.reserve(file.size() + key.size() + value.size() + section.size() + 8);

    if (span.keyLine >= 0) {
        // Keep the key as the user spelled it.
        const Line &line = lines[span.keyLine];
        const QByteArrayView oldKey = keyValue(text(file, line))->key;
        out.append(file.first(line.begin));
        out.append(oldKey).append('=').append(value);
        out.append(file.sliced(line.end));
        return out;
    }

    QByteArray entry = key.toByteArray();
    entry.append('=').append(value).append(eol);
    if (span.header >= 0) {
        const Line &after = lines[span.lastEntry];
        out.append(file.first(after.end));
        out.append(eol).append(entry.chopped(eol.size()));
        out.append(file.sliced(after.end));
        return out;
    }

    out.append(file);
    if (!file.isEmpty() && !file.endsWith('\n'))
        out.append(eol);
    out.append('[').append(section).append(']').append(eol).append(entry);
    return out;
}

} // namespace ini
