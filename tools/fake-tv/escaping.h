#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace faketv {

// "0x48": one byte in upper-case hex, as the fake TV's reasons show bytes.
QString hexByte(quint8 byte);

// "0xC8 0x00": several bytes, each as hexByte() shows it.
QString hexBytes(QByteArrayView bytes);

// Makes any bytes safe for one output line: "\" and "\"" get a backslash,
// bytes outside printable ASCII (0x20..0x7E) become \xHH. The result never
// holds a line break, so every report stays exactly one line.
QByteArray escapeBytes(QByteArrayView bytes);

// Only the bytes outside printable ASCII become \xHH; for texts whose quotes
// and backslashes are already meant as written, such as decoder reasons.
QByteArray escapeNonPrintable(QByteArrayView bytes);

// escapeBytes() in double quotes, as a QString for building reasons.
QString quoted(QByteArrayView bytes);

} // namespace faketv
