// Decoding the program's images: bare bitmaps (the keyboard's faces), image
// files of a named format, and the transparent colour.

#include "image_loading.h"
#include "resource_paths.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

void appendLe(QByteArray &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// image as a bare bottom-up DIB: a 40-byte info header, a colour table, rows
// padded to 4 bytes. 24 bits per pixel, or 1, 4 or 8 with palette as the
// colour table: clrUsed entries of it, or with clrUsed 0 the whole table the
// bit count implies (entries past the palette black).
QByteArray toDib(
    const QImage &image, int bitCount, const QList<QRgb> &palette = {}, std::uint32_t clrUsed = 0)
{
    const int rowBytes = (image.width() * bitCount + 31) / 32 * 4;
    QByteArray dib;
    appendLe(dib, 40, 4); // biSize
    appendLe(dib, static_cast<std::uint32_t>(image.width()), 4); // biWidth
    appendLe(dib, static_cast<std::uint32_t>(image.height()), 4); // biHeight > 0: bottom-up
    appendLe(dib, 1, 2); // biPlanes
    appendLe(dib, static_cast<std::uint32_t>(bitCount), 2); // biBitCount
    appendLe(dib, 0, 4); // biCompression: BI_RGB
    appendLe(dib, static_cast<std::uint32_t>(rowBytes * image.height()), 4); // biSizeImage
    appendLe(dib, 2835, 4); // biXPelsPerMeter
    appendLe(dib, 2835, 4); // biYPelsPerMeter
    appendLe(dib, clrUsed, 4); // biClrUsed
    appendLe(dib, 0, 4); // biClrImportant
    if (bitCount <= 8) {
        const std::uint32_t entries = clrUsed != 0 ? clrUsed : 1U << bitCount;
        for (std::uint32_t i = 0; i < entries; ++i)
            appendLe(dib, i < std::uint32_t(palette.size()) ? palette[i] & RGB_MASK : 0, 4);
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (bitCount == 24) {
                row[3 * x] = static_cast<char>(qBlue(c));
                row[3 * x + 1] = static_cast<char>(qGreen(c));
                row[3 * x + 2] = static_cast<char>(qRed(c));
                continue;
            }
            // Indexes packed from the most significant bit.
            const int bit = x * bitCount;
            const auto index = static_cast<unsigned>(palette.indexOf(c));
            row[bit / 8] = static_cast<char>(
                static_cast<unsigned char>(row[bit / 8]) | (index << (8 - bitCount - bit % 8)));
        }
        dib.append(row);
    }
    return dib;
}

// Odd width, so that rows need padding; every row differs, so that a flipped
// or shifted decode shows; more pixel bytes than a whole 256-colour table,
// so that a pixel offset past the real one still lies inside the data (Qt's
// reader would go on where it is if it could not seek there). Colours from
// palette.
QImage patternImage(const QList<QRgb> &palette)
{
    QImage image(41, 31, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, palette[(x + 2 * y) % palette.size()]);
    return image;
}

void expectSamePixels(const QImage &decoded, const QImage &expected)
{
    ASSERT_EQ(decoded.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST(LoadDib, DecodesBottomUpRowsPixelForPixel)
{
    QImage face(46, 45, QImage::Format_RGB32);
    face.fill(qRgb(255, 255, 255));
    face.setPixel(1, 0, qRgb(200, 10, 20));
    face.setPixel(44, 44, qRgb(10, 200, 30));
    expectSamePixels(loadDib(toDib(face, 24)), face);
}

struct PaletteCase {
    const char *name;
    int bitCount;
    QList<QRgb> palette;
    std::uint32_t clrUsed;
};

void PrintTo(const PaletteCase &c, std::ostream *out)
{
    *out << c.name;
}

class LoadPalettedDib : public ::testing::TestWithParam<PaletteCase> { };

// The pixels start after the colour table, whose length the header gives or
// the bit count implies: a wrong length shifts every pixel.
TEST_P(LoadPalettedDib, FindsThePixelsPastTheColourTable)
{
    const PaletteCase &c = GetParam();
    const QImage image = patternImage(c.palette);
    expectSamePixels(loadDib(toDib(image, c.bitCount, c.palette, c.clrUsed)), image);
}

const QList<QRgb> ThreeColours {qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250)};

INSTANTIATE_TEST_SUITE_P(Tables, LoadPalettedDib,
    ::testing::Values(PaletteCase {"EightBitsWholeTable", 8, ThreeColours, 0},
        PaletteCase {"EightBitsTableOfThree", 8, ThreeColours, 3},
        PaletteCase {"FourBitsWholeTable", 4, ThreeColours, 0},
        PaletteCase {"OneBitWholeTable", 1, {qRgb(0, 0, 0), qRgb(250, 250, 0)}, 0}),
    [](const ::testing::TestParamInfo<PaletteCase> &tested) {
        return std::string(tested.param.name);
    });

TEST(LoadDib, RejectsWhatIsNoBitmap)
{
    EXPECT_TRUE(loadDib({}).isNull());
    EXPECT_TRUE(loadDib(QByteArray(39, '\x28')).isNull()); // shorter than an info header
    EXPECT_TRUE(loadDib(QByteArray(40, '\0')).isNull());
    EXPECT_TRUE(loadDibResource(u":/faces/NOSUCHFACE"_s).isNull());
}

TEST(LoadDib, DefaultFacesLoadFromTheResources)
{
    namespace res = telequill::resources;
    for (const QString &path : {res::NormalFace, res::HoverFace, res::DownFace}) {
        const QImage face = loadDibResource(path);
        ASSERT_EQ(face.size(), QSize(46, 45)) << path.toStdString();
        EXPECT_EQ(face.pixel(0, 44), qRgb(255, 255, 255)); // bottom-left: white
    }
}

// The format is named, never guessed: a file of another format is no image.
TEST(LoadImageFile, ReadsOnlyTheNamedFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = patternImage(ThreeColours);
    const QString png = dir.filePath(u"picture.png"_s);
    const QString bmp = dir.filePath(u"picture.bmp"_s);
    ASSERT_TRUE(image.save(png, "PNG"));
    ASSERT_TRUE(image.save(bmp, "BMP"));

    expectSamePixels(loadImageFile(png, "PNG"), image);
    expectSamePixels(loadImageFile(bmp, "BMP"), image);
    EXPECT_TRUE(loadImageFile(png, "BMP").isNull());
    EXPECT_TRUE(loadImageFile(bmp, "PNG").isNull());
    EXPECT_TRUE(loadImageFile(dir.filePath(u"missing.bmp"_s), "BMP").isNull());
}

// Only the bottom-left pixel's colour, exactly, turns transparent; every
// other pixel keeps its colour, fully opaque.
TEST(WithTransparentColour, KeysOutExactlyTheBottomLeftColour)
{
    const QRgb key = qRgb(255, 0, 255);
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(key);
    image.setPixel(1, 0, qRgb(254, 0, 255)); // one step off
    image.setPixel(2, 0, qRgb(255, 1, 255));
    image.setPixel(3, 0, qRgb(0, 85, 135));
    image.setPixel(3, 1, qRgb(255, 255, 255));

    const QImage keyed = withTransparentColour(image);
    ASSERT_EQ(keyed.size(), image.size());
    EXPECT_TRUE(keyed.hasAlphaChannel());
    for (const QPoint p : {QPoint(0, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)})
        EXPECT_EQ(qAlpha(keyed.pixel(p)), 0) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(1, 0), QPoint(2, 0), QPoint(3, 0), QPoint(3, 1)})
        EXPECT_EQ(keyed.pixel(p), image.pixel(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(withTransparentColour(QImage()).isNull());
}

} // namespace
