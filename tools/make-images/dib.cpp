/*
 * Encodes a QImage as an uncompressed 24-bit bitmap, either bare (info header, then pixels) or as
 * a complete .bmp file. encodeDib24 writes the 40-byte info header and then the pixel rows.
 * encodeBmpFile24 builds that DIB first and puts the 14-byte file header in front, whose total
 * size and pixel offset follow from it. Every multi-byte field goes through putLe, so the output
 * is little-endian on any host.
 */
#include "dib.h"

namespace telequill::images {
namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderSize = 40;
constexpr quint32 PixelsPerMetre = 2835; // 72 dpi
constexpr quint16 BitsPerPixel = 24;
constexpr quint32 BiRgb = 0; // uncompressed

// Appends the low `bytes` bytes of value, least significant first: 2835 (0x0B13) with 4 bytes
// gives 13 0B 00 00.
void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Rows of 3-byte pixels padded to a multiple of 4 bytes.
quint32 rowStride(int width)
{
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: width 46 is 138 bytes,
    // stored as 140.
    return (static_cast<quint32>(width) * 3u + 3u) & ~3u;
}

quint32 pixelBytes(const QImage &image)
{
    // The image-size field counts the row padding too, so it equals the bytes putPixels appends.
    return rowStride(image.width()) * static_cast<quint32>(image.height());
}

void putInfoHeader(QByteArray &out, const QImage &image)
{
    // clang-format off
    putLe(out, InfoHeaderSize, 4);
    putLe(out, static_cast<quint32>(image.width()), 4);
    putLe(out, static_cast<quint32>(image.height()), 4); // positive: bottom-up
    putLe(out, 1, 2);                                    // planes
    putLe(out, BitsPerPixel, 2);
    putLe(out, BiRgb, 4);
    putLe(out, pixelBytes(image), 4);
    putLe(out, PixelsPerMetre, 4);
    putLe(out, PixelsPerMetre, 4);
    putLe(out, 0, 4); // palette colours used
    putLe(out, 0, 4); // important colours
    // clang-format on
}

void putPixels(QByteArray &out, const QImage &image)
{
    // A fixed 32-bit format lets pixel() be read the same way for any source format; alpha is
    // dropped, since only blue, green and red are written.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const quint32 padding = rowStride(rgb.width()) - static_cast<quint32>(rgb.width()) * 3u;
    // The last row is written first, which the positive height in the header declares.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            out.append(static_cast<char>(qBlue(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qRed(p)));
        }
        // Zero bytes bring each row to the stride: 2 bytes for width 46.
        out.append(static_cast<qsizetype>(padding), '\0');
    }
}

} // namespace

QByteArray encodeDib24(const QImage &image)
{
    QByteArray out;
    // Reserves the header and pixels at once, so the appends do not reallocate.
    out.reserve(InfoHeaderSize + static_cast<qsizetype>(pixelBytes(image)));
    putInfoHeader(out, image);
    putPixels(out, image);
    return out;
}

QByteArray encodeBmpFile24(const QImage &image)
{
    const QByteArray dib = encodeDib24(image);
    QByteArray out;
    out.reserve(FileHeaderSize + dib.size());
    out.append("BM", 2);
    putLe(out, static_cast<quint32>(FileHeaderSize + dib.size()), 4);
    putLe(out, 0, 4); // two reserved words
    // Pixels start straight after both headers, at byte 54, since no palette is written.
    putLe(out, static_cast<quint32>(FileHeaderSize + InfoHeaderSize), 4); // pixel offset
    out.append(dib);
    return out;
}

} // namespace telequill::images
