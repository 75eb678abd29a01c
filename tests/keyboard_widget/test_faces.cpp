/*
 * Builds button faces for tests and writes them in the stored DIB layout. makeFace paints a
 * background of one colour with a rectangular body on it. toDib writes a 40-byte little-endian
 * info header, then the pixel rows from the bottom row up, each padded to a multiple of four
 * bytes.
 */
#include "test_faces.h"

#include <cstdint>

namespace {

// Appends the low size bytes of value, least significant first; a size of 2 or 4 gives the two-
// and four-byte fields of the info header.
void appendLe(QByteArray &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

QImage makeFace(QRgb body, QRgb background)
{
    QImage face(FaceWidth, FaceHeight, QImage::Format_RGB32);
    face.fill(background);
    // The bounds are inclusive, so the body is 34 pixels wide and 24 high.
    for (int y = 11; y <= 34; ++y)
        for (int x = 6; x <= 39; ++x)
            face.setPixel(x, y, body);
    return face;
}

QByteArray toDib(const QImage &face)
{
    // Rounds 3 bytes per pixel up to a multiple of 4: 46 pixels give 138 bytes, padded to 140.
    const int rowBytes = (face.width() * 3 + 3) / 4 * 4;
    QByteArray dib;
    appendLe(dib, 40, 4); // biSize
    appendLe(dib, static_cast<std::uint32_t>(face.width()), 4); // biWidth
    appendLe(dib, static_cast<std::uint32_t>(face.height()), 4); // biHeight > 0: bottom-up
    appendLe(dib, 1, 2); // biPlanes
    appendLe(dib, 24, 2); // biBitCount
    appendLe(dib, 0, 4); // biCompression: BI_RGB
    appendLe(dib, static_cast<std::uint32_t>(rowBytes * face.height()), 4); // biSizeImage
    appendLe(dib, 2835, 4); // biXPelsPerMeter
    appendLe(dib, 2835, 4); // biYPelsPerMeter
    appendLe(dib, 0, 4); // biClrUsed
    appendLe(dib, 0, 4); // biClrImportant
    // A positive biHeight means the first stored row is the bottom one, so the rows are written
    // from y = height - 1 upward.
    for (int y = face.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < face.width(); ++x) {
            const QRgb c = face.pixel(x, y);
            // DIB pixels are stored in blue, green, red order.
            row.append(static_cast<char>(qBlue(c)));
            row.append(static_cast<char>(qGreen(c)));
            row.append(static_cast<char>(qRed(c)));
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        dib.append(row);
    }
    return dib;
}
