/*
 * Builds button faces for the keyboard tests and turns them into bare DIBs. MakeFace fills a
 * background and paints a solid body over x 6-39, y 11-34. ToDib writes the 40-byte info header in
 * little-endian order, then the pixel rows from the bottom up as blue, green, red bytes, each row
 * padded to a multiple of four.
 */
#include "test_faces.h"

#include <cstdint>

namespace {

// Writes the low Size bytes of Value, least significant first; for example 40 with Size 4 gives 28
// 00 00 00 in hex.
void AppendLE(QByteArray &Bytes, std::uint32_t Value, int Size)
{
    for (int i = 0; i < Size; ++i)
        Bytes.append(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

} // namespace

QImage MakeFace(QRgb Body, QRgb Background)
{
    QImage face(kFaceWidth, kFaceHeight, QImage::Format_RGB32);
    face.fill(Background);
    for (int y = 11; y <= 34; ++y)
        for (int x = 6; x <= 39; ++x)
            face.setPixel(x, y, Body);
    return face;
}

QByteArray ToDib(const QImage &Face)
{
    // Rounds 3 bytes per pixel up to a multiple of 4: a 46-wide face needs 138 bytes, so each row
    // takes 140 with two zero bytes of padding.
    const int rowBytes = (Face.width() * 3 + 3) / 4 * 4;
    QByteArray dib;
    AppendLE(dib, 40, 4); // biSize
    AppendLE(dib, static_cast<std::uint32_t>(Face.width()), 4); // biWidth
    AppendLE(dib, static_cast<std::uint32_t>(Face.height()), 4); // biHeight > 0: bottom-up
    AppendLE(dib, 1, 2); // biPlanes
    AppendLE(dib, 24, 2); // biBitCount
    AppendLE(dib, 0, 4); // biCompression: BI_RGB
    AppendLE(dib, static_cast<std::uint32_t>(rowBytes * Face.height()), 4); // biSizeImage
    AppendLE(dib, 2835, 4); // biXPelsPerMeter
    AppendLE(dib, 2835, 4); // biYPelsPerMeter
    AppendLE(dib, 0, 4); // biClrUsed
    AppendLE(dib, 0, 4); // biClrImportant
    // Starts from the last image row because a positive biHeight means the first stored row is the
    // bottom one.
    for (int y = Face.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < Face.width(); ++x) {
            const QRgb c = Face.pixel(x, y);
            row.append(static_cast<char>(qBlue(c)));
            row.append(static_cast<char>(qGreen(c)));
            row.append(static_cast<char>(qRed(c)));
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        dib.append(row);
    }
    return dib;
}
