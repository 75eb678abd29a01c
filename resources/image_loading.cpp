#include "image_loading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>

namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderMinSize = 40;

std::uint32_t readLe32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

std::uint16_t readLe16(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + offset);
}

void appendLe32(QByteArray &bytes, std::uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// Colour-table bytes after the info header: biClrUsed entries, or the full
// table that 1-, 4- and 8-bit bitmaps imply when biClrUsed is 0.
std::uint32_t paletteBytes(const QByteArray &dib)
{
    const std::uint16_t bitCount = readLe16(dib, 14);
    const std::uint32_t clrUsed = readLe32(dib, 32);
    if (clrUsed != 0)
        return clrUsed * 4;
    return bitCount <= 8 ? (1U << bitCount) * 4 : 0;
}

QImage readImage(QIODevice *device, const char *format)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The same bitmap as a .bmp file: a 14-byte BITMAPFILEHEADER put in front.
// Empty when dib is too short to hold an info header.
QByteArray dibToBmpFile(const QByteArray &dib)
{
    if (dib.size() < InfoHeaderMinSize)
        return {};
    const std::uint32_t pixelOffset
        = std::uint32_t {FileHeaderSize} + readLe32(dib, 0) + paletteBytes(dib);
    QByteArray file;
    file.reserve(FileHeaderSize + dib.size());
    file.append("BM", 2);
    appendLe32(file, static_cast<std::uint32_t>(FileHeaderSize + dib.size()));
    appendLe32(file, 0); // two reserved 16-bit words
    appendLe32(file, pixelOffset);
    file.append(dib);
    return file;
}

} // namespace

// Qt's BMP reader only accepts whole .bmp files, so a bare bitmap gets the file
// header it lacks instead of a decoder of our own.
QImage loadDib(const QByteArray &dib)
{
    QByteArray file = dibToBmpFile(dib);
    if (file.isEmpty())
        return {};
    QBuffer buffer(&file);
    return readImage(&buffer, "BMP");
}

QImage loadImageFile(const QString &path, const char *format)
{
    QFile file(path);
    return readImage(&file, format);
}

QImage loadDibResource(const QString &path)
{
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return loadDib(resource.readAll());
}

// An opaque RGB32 pixel is also a valid premultiplied ARGB pixel, so one pass
// over the pixels keys the colour out, without a conversion before or after:
// this runs for every button image at the first paint.
QImage withTransparentColour(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_RGB32);
    result.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = result.pixel(0, result.height() - 1) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    return result;
}
