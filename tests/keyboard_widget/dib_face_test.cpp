/*
 * Checks the DIB face helpers against faces built in the test. dibToBmpFile puts a 14-byte BMP
 * file header in front of a bare DIB, and loadDib and loadDibResource decode a DIB to a QImage.
 * The test DIBs come from toDib over makeFace, so a round trip shows whether rows come back in
 * their right order. The bundled default faces are checked for size and background colour.
 */
#include "dib_face.h"
#include "resource_paths.h"
#include "test_faces.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

std::uint32_t le32(const QByteArray &bytes, qsizetype offset)
{
    // Reads four bytes at offset as a little-endian unsigned value, the byte order of every BMP
    // header field; the caller must keep offset + 4 within bytes.
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

// A face whose top and bottom rows differ, so a flipped decode shows.
QImage markedFace()
{
    QImage face = makeFace(qRgb(0, 85, 135));
    face.setPixel(1, 0, qRgb(200, 10, 20));
    face.setPixel(44, 44, qRgb(10, 200, 30));
    return face;
}

TEST(DibFace, FileHeaderPointsPastTheInfoHeader)
{
    const QByteArray dib = toDib(markedFace());
    // The 40-byte info header plus 45 rows of 46 pixels: 46 * 3 = 138 bytes, padded to 140, and 45
    // * 140 = 6300, so 6340 in all.
    ASSERT_EQ(dib.size(), 6340);
    const QByteArray file = dibToBmpFile(dib);
    ASSERT_EQ(file.size(), 14 + 6340);
    EXPECT_EQ(file.left(2), QByteArray("BM")); // bfType
    EXPECT_EQ(le32(file, 2), 6354U); // bfSize: whole file
    EXPECT_EQ(le32(file, 6), 0U); // bfReserved1, bfReserved2
    EXPECT_EQ(le32(file, 10), 54U); // bfOffBits: 14 + 40, no colour table
    EXPECT_EQ(file.mid(14), dib);
}

TEST(DibFace, ColourTableMovesThePixelOffset)
{
    QByteArray dib = toDib(markedFace());
    // Offset 32 of the info header is biClrUsed; 16 colour entries of 4 bytes each move the pixels
    // 64 bytes further on, to 118.
    qToLittleEndian<std::uint32_t>(16, dib.data() + 32); // biClrUsed
    EXPECT_EQ(le32(dibToBmpFile(dib), 10), 54U + 16 * 4);
}

TEST(DibFace, DecodesBottomUpRowsPixelForPixel)
{
    const QImage face = markedFace();
    const QImage decoded = loadDib(toDib(face));
    ASSERT_EQ(decoded.size(), QSize(46, 45));
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), face.pixel(x, y)) << x << "," << y;
}

TEST(DibFace, RejectsWhatIsNoBitmap)
{
    // Too short to hold the 40-byte info header, so the result is an empty file or a null image;
    // 40 zero bytes are long enough but describe no image.
    EXPECT_TRUE(dibToBmpFile(QByteArray(39, '\0')).isEmpty());
    EXPECT_TRUE(loadDib(QByteArray(39, '\x28')).isNull());
    EXPECT_TRUE(loadDib(QByteArray(40, '\0')).isNull());
    EXPECT_TRUE(loadDibResource(QStringLiteral(":/faces/NOSUCHFACE")).isNull());
}

TEST(DibFace, DefaultFacesLoadFromTheResources)
{
    using namespace telequill::resources;
    for (const QString &path : {NormalFace, HoverFace, DownFace}) {
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly)) << path.toStdString();
        // 6340 is the size toDib gives for a 46 x 45 face, so the resource holds a bare DIB with
        // no file header in front.
        EXPECT_EQ(raw.size(), 6340);
        const QImage face = loadDibResource(path);
        ASSERT_EQ(face.size(), QSize(46, 45)) << path.toStdString();
        EXPECT_EQ(face.pixel(0, 44), qRgb(255, 255, 255)); // bottom-left: white
    }
    EXPECT_EQ(loadDibResource(DownFace), loadDibResource(NormalFace));
}

} // namespace
