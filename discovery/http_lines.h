#pragma once

#include <QByteArrayView>

#include <optional>

// The line-based head shared by SSDP answers and HTTP answers.

// The next line (without its CR LF or bare LF), advancing `rest` past it.
QByteArrayView takeLine(QByteArrayView &rest);

// "HTTP/1.1 200 OK", "HTTP/1.0 200": the reason phrase is not looked at.
bool isOkStatusLine(QByteArrayView line);

struct HeaderField {
    QByteArrayView name; // as written; compare without regard to case
    QByteArrayView value; // without the blanks around it
};
// Nothing for a line that is no "name: value".
std::optional<HeaderField> headerField(QByteArrayView line);
