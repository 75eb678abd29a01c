#include "http_lines.h"

QByteArrayView takeLine(QByteArrayView &rest)
{
    const qsizetype end = rest.indexOf('\n');
    QByteArrayView line = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool isOkStatusLine(QByteArrayView line)
{
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[7] < '0' || line[7] > '9')
        return false;
    return line.sliced(8).startsWith(" 200") && (line.size() == 12 || line[12] == ' ');
}

std::optional<HeaderField> headerField(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    return HeaderField {line.first(colon).trimmed(), line.sliced(colon + 1).trimmed()};
}
