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

// Decodes an image file of a known format ("BMP", "PNG"); a null image when
// it is missing or no such image. Format detection stays off: it would load
// every image plugin (GIF, ICO, JPEG with libjpeg) to ask each whether it
// reads the file, a cost paid at every start.
QImage loadImageFile(const QString &path, const char *format);
