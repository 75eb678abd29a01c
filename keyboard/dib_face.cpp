#include "dib_face.h"

#include <QFile>
#include <QtEndian>

#include <cstdint>

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderMinSize = 40;

std::uint32_t ReadLE32(const QByteArray &Bytes, qsizetype Offset)
{
    return qFromLittleEndian<std::uint32_t>(Bytes.constData() + Offset);
}

std::uint16_t ReadLE16(const QByteArray &Bytes, qsizetype Offset)
{
    return qFromLittleEndian<std::uint16_t>(Bytes.constData() + Offset);
}

void AppendLE32(QByteArray &Bytes, std::uint32_t Value)
{
    char raw[4];
    qToLittleEndian(Value, raw);
    Bytes.append(raw, 4);
}

// Colour-table bytes after the info header: biClrUsed entries, or the full
// table that 1-, 4- and 8-bit bitmaps imply when biClrUsed is 0.
std::uint32_t PaletteBytes(const QByteArray &Dib)
{
    const std::uint16_t bitCount = ReadLE16(Dib, 14);
    const std::uint32_t clrUsed = ReadLE32(Dib, 32);
    if (clrUsed != 0)
        return clrUsed * 4;
    return bitCount <= 8 ? (1U << bitCount) * 4 : 0;
}

} // namespace

QByteArray DibToBmpFile(const QByteArray &Dib)
{
    if (Dib.size() < kInfoHeaderMinSize)
        return {};
    const std::uint32_t pixelOffset
        = std::uint32_t {kFileHeaderSize} + ReadLE32(Dib, 0) + PaletteBytes(Dib);
    QByteArray file;
    file.reserve(kFileHeaderSize + Dib.size());
    file.append("BM", 2);
    AppendLE32(file, static_cast<std::uint32_t>(kFileHeaderSize + Dib.size()));
    AppendLE32(file, 0); // two reserved 16-bit words
    AppendLE32(file, pixelOffset);
    file.append(Dib);
    return file;
}

// Qt's BMP reader only accepts whole .bmp files, so a bare bitmap gets the file
// header it lacks instead of a decoder of our own.
QImage LoadDib(const QByteArray &Dib)
{
    const QByteArray file = DibToBmpFile(Dib);
    if (file.isEmpty())
        return {};
    return QImage::fromData(file, "BMP");
}

QImage LoadDibResource(const QString &Path)
{
    QFile resource(Path);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return LoadDib(resource.readAll());
}
