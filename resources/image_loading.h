#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decoding the program's images: the window's pictures and icon, and the
// keyboard's button faces.

// Decodes an image file of a known format ("BMP", "PNG"); a null image when
// it is missing or no such image. Format detection stays off: it would load
// every image plugin (GIF, ICO, JPEG with libjpeg) to ask each whether it
// reads the file, a cost paid at every start.
QImage loadImageFile(const QString &path, const char *format);

// Button faces are stored as bare device-independent bitmaps: a
// BITMAPINFOHEADER, any colour table, then the pixel rows, with no file
// header. Decodes one; a null image when the bytes are no valid bitmap.
QImage loadDib(const QByteArray &dib);

// Reads and decodes a bare bitmap from a Qt resource path, e.g. ":/faces/KEYNORMAL".
QImage loadDibResource(const QString &path);

// The pictures have no alpha channel: every pixel of exactly the image's
// bottom-left colour comes out fully transparent, all others opaque.
QImage withTransparentColour(const QImage &image);
