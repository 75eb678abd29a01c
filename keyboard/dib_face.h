#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Button faces are stored as bare device-independent bitmaps: a
// BITMAPINFOHEADER, any colour table, then the pixel rows, with no file header.

// The same bitmap as a .bmp file: a 14-byte BITMAPFILEHEADER put in front.
// Returns an empty array when Dib is too short to hold an info header.
QByteArray DibToBmpFile(const QByteArray &Dib);

// Decodes a bare bitmap; a null image when the bytes are no valid bitmap.
QImage LoadDib(const QByteArray &Dib);

// Reads and decodes a bare bitmap from a Qt resource path, e.g. ":/faces/KEYNORMAL".
QImage LoadDibResource(const QString &Path);
