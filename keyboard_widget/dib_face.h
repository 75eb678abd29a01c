#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Button faces are stored as bare device-independent bitmaps: a
// BITMAPINFOHEADER, any colour table, then the pixel rows, with no file header.

// The same bitmap as a .bmp file: a 14-byte BITMAPFILEHEADER put in front.
// Returns an empty array when dib is too short to hold an info header.
QByteArray dibToBmpFile(const QByteArray &dib);

// Decodes a bare bitmap; a null image when the bytes are no valid bitmap.
QImage loadDib(const QByteArray &dib);

// Reads and decodes a bare bitmap from a Qt resource path, e.g. ":/faces/KEYNORMAL".
QImage loadDibResource(const QString &path);
