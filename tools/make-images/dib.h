#pragma once

#include <QByteArray>
#include <QImage>

namespace telequill::images {

// A 24-bit device-independent bitmap: 40-byte BITMAPINFOHEADER, then the
// pixel rows bottom-up in blue-green-red order, each padded to 4 bytes.
// No file header: this is the layout the keyboard's face resources use.
QByteArray encodeDib24(const QImage &image);

// The same bitmap as a .bmp file: 14-byte BITMAPFILEHEADER in front.
QByteArray encodeBmpFile24(const QImage &image);

} // namespace telequill::images
