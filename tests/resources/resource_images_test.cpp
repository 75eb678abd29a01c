// The images built into telequill_resources: byte layout of the keyboard
// faces, and the size and transparency rules the windows rely on.

#include "image_loading.h"
#include "resource_paths.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

// Readable parameters in failure messages and test names.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << text.toStdString();
}

namespace res = telequill::resources;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

quint32 le(const QByteArray &bytes, qsizetype offset, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(offset + i));
    return value;
}

// ---- Keyboard faces -------------------------------------------------------

constexpr int FaceWidth = 46;
constexpr int FaceHeight = 45;
constexpr qsizetype FaceHeader = 40;
constexpr qsizetype FaceStride = 140; // 46 * 3 = 138, padded to 4
constexpr qsizetype FaceSize = FaceHeader + FaceStride * FaceHeight; // 6340

// Pixel (x, y) in top-down coordinates of a face's bytes (rows stored bottom-up).
QColor facePixel(const QByteArray &face, int x, int y)
{
    const qsizetype at = FaceHeader + (FaceHeight - 1 - y) * FaceStride + x * 3;
    return QColor(static_cast<quint8>(face.at(at + 2)), static_cast<quint8>(face.at(at + 1)),
        static_cast<quint8>(face.at(at)));
}

class FaceTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        face = readAll(GetParam());
        ASSERT_EQ(face.size(), FaceSize) << GetParam().toStdString();
    }
    QByteArray face;
};

TEST_P(FaceTest, HeaderIsA24BitBottomUpInfoHeader)
{
    // clang-format off
    EXPECT_EQ(le(face, 0, 4), 40u);    // header size
    EXPECT_EQ(le(face, 4, 4), 46u);    // width
    EXPECT_EQ(le(face, 8, 4), 45u);    // height, positive: bottom-up
    EXPECT_EQ(le(face, 12, 2), 1u);    // planes
    EXPECT_EQ(le(face, 14, 2), 24u);   // bits per pixel
    EXPECT_EQ(le(face, 16, 4), 0u);    // BI_RGB
    EXPECT_EQ(le(face, 20, 4), 6300u); // image size
    EXPECT_EQ(le(face, 24, 4), 2835u); // x pixels per metre
    EXPECT_EQ(le(face, 28, 4), 2835u); // y pixels per metre
    EXPECT_EQ(le(face, 32, 4), 0u);    // palette colours used
    EXPECT_EQ(le(face, 36, 4), 0u);    // important colours
    // clang-format on
}

TEST_P(FaceTest, RowPaddingIsZero)
{
    for (int row = 0; row < FaceHeight; ++row) {
        const qsizetype end = FaceHeader + (row + 1) * FaceStride;
        EXPECT_EQ(face.at(end - 2), '\0') << "row " << row;
        EXPECT_EQ(face.at(end - 1), '\0') << "row " << row;
    }
}

TEST_P(FaceTest, CornersAndLastColumnAreWhite)
{
    const QColor white(Qt::white);
    for (const auto &[x, y] : {std::pair {0, 0}, {45, 0}, {0, 44}, {45, 44}})
        EXPECT_EQ(facePixel(face, x, y), white) << x << "," << y;
    for (int y = 0; y < FaceHeight; ++y)
        EXPECT_EQ(facePixel(face, FaceWidth - 1, y), white) << "x = 45, y = " << y;
}

// The keyboard widens a key by repeating columns 15..29.
TEST_P(FaceTest, MiddleSliceRowsAreUniform)
{
    for (int y = 0; y < FaceHeight; ++y) {
        const QColor first = facePixel(face, 15, y);
        for (int x = 16; x <= 29; ++x)
            EXPECT_EQ(facePixel(face, x, y), first) << "x = " << x << ", y = " << y;
    }
}

// Guards against a blank face, which would pass every rule above.
TEST_P(FaceTest, KeyBodyIsBlue)
{
    const QColor centre = facePixel(face, 22, 22);
    EXPECT_GT(centre.blue(), centre.red() + 40);
    EXPECT_LT(centre.lightness(), 200);
}

// Test names after the file: "KEYNORMAL", "red_a".
std::string fileStem(const QString &path)
{
    return path.section(u'/', -1).section(u'.', 0, 0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest,
    ::testing::Values(res::NormalFace, res::HoverFace, res::DownFace),
    [](const auto &test) { return fileStem(test.param); });

TEST(Faces, DownIsByteForByteNormal)
{
    EXPECT_EQ(readAll(res::DownFace), readAll(res::NormalFace));
}

TEST(Faces, HoverDiffersFromNormal)
{
    EXPECT_NE(readAll(res::HoverFace), readAll(res::NormalFace));
}

// ---- Picture buttons ------------------------------------------------------

struct PictureCase {
    QString path;
    int width;
    int height;
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.path.toStdString() << ' ' << c.width << 'x' << c.height;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> { };

TEST_P(PictureTest, IsA24BitBmpFileOfItsSize)
{
    const PictureCase &c = GetParam();
    const QByteArray bytes = readAll(c.path);
    ASSERT_GT(bytes.size(), 54);
    // clang-format off
    EXPECT_EQ(bytes.left(2), QByteArray("BM", 2));                   // signature
    EXPECT_EQ(le(bytes, 2, 4), static_cast<quint32>(bytes.size())); // file size
    EXPECT_EQ(le(bytes, 10, 4), 54u);                                // pixel offset
    EXPECT_EQ(le(bytes, 28, 2), 24u);                                // bits per pixel
    // clang-format on

    const QImage image = QImage::fromData(bytes, "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
}

TEST_P(PictureTest, BottomLeftIsWhiteAndCentreIsNot)
{
    const QImage image(GetParam().path);
    ASSERT_FALSE(image.isNull());
    // The button takes the bottom-left pixel as its transparent colour.
    EXPECT_EQ(image.pixelColor(0, image.height() - 1), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureTest,
    ::testing::Values(PictureCase {res::RedAPicture, 70, 53},
        PictureCase {res::GreenBPicture, 78, 53}, PictureCase {res::YellowCPicture, 79, 53},
        PictureCase {res::BlueDPicture, 74, 53}, PictureCase {res::SenderPicture, 79, 60},
        PictureCase {res::HdmiPicture, 64, 38}, PictureCase {res::SourcePicture, 70, 40},
        PictureCase {res::PowerPicture, 66, 36}),
    [](const auto &test) { return fileStem(test.param.path); });

// ---- Twice the resolution -------------------------------------------------

// Faces are bare bitmaps, pictures .bmp files.
QImage imageAt(const QString &path)
{
    return path.startsWith(u":/faces/"_s) ? loadDibResource(path) : loadImageFile(path, "BMP");
}

QColor meanColour(const QImage &image)
{
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const double n = double(image.width()) * image.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

class DoubleResolutionTest : public ::testing::TestWithParam<QString> { };

// Each image has a twin drawn for a device pixel ratio of 2: twice as wide
// and high, white where the 1x image is transparent, the same colours.
TEST_P(DoubleResolutionTest, TwinIsTwiceTheSizeAndLooksAlike)
{
    const QImage single = imageAt(GetParam());
    const QImage twin = imageAt(res::doubleResolutionPath(GetParam()));
    ASSERT_FALSE(single.isNull());
    ASSERT_FALSE(twin.isNull()) << res::doubleResolutionPath(GetParam()).toStdString();
    EXPECT_EQ(twin.size(), single.size() * 2);
    EXPECT_EQ(twin.pixelColor(0, twin.height() - 1), QColor(Qt::white));
    const QColor a = meanColour(single), b = meanColour(twin);
    EXPECT_NEAR(a.red(), b.red(), 8);
    EXPECT_NEAR(a.green(), b.green(), 8);
    EXPECT_NEAR(a.blue(), b.blue(), 8);
}

// The keyboard widens a key by repeating the middle third of a 2x face too.
TEST(DoubleResolution, FaceMiddleSliceRowsAreUniform)
{
    for (const QString &path : {res::NormalFace, res::HoverFace}) {
        const QImage face = imageAt(res::doubleResolutionPath(path));
        ASSERT_EQ(face.size(), QSize(92, 90));
        for (int y = 0; y < face.height(); ++y)
            for (int x = 31; x <= 59; ++x)
                EXPECT_EQ(face.pixel(x, y), face.pixel(30, y)) << "x = " << x << ", y = " << y;
    }
}

TEST(DoubleResolution, PathPutsTheMarkBeforeTheExtension)
{
    EXPECT_EQ(res::doubleResolutionPath(u":/faces/KEYNORMAL"_s), u":/faces/KEYNORMAL@2x"_s);
    EXPECT_EQ(res::doubleResolutionPath(u":/pictures/red_a.bmp"_s), u":/pictures/red_a@2x.bmp"_s);
}

INSTANTIATE_TEST_SUITE_P(Images, DoubleResolutionTest,
    ::testing::Values(res::NormalFace, res::HoverFace, res::DownFace, res::RedAPicture,
        res::GreenBPicture, res::YellowCPicture, res::BlueDPicture, res::SenderPicture,
        res::HdmiPicture, res::SourcePicture, res::PowerPicture),
    [](const auto &test) { return fileStem(test.param); });

// ---- Caption font -----------------------------------------------------------

// The font travels with its licence, as the SIL Open Font License asks.
TEST(CaptionFont, BuiltInWithItsLicence)
{
    const QByteArray font = readAll(res::CaptionFontFile);
    EXPECT_GT(font.size(), 10'000);
    EXPECT_EQ(font.left(4), QByteArray("\0\1\0\0", 4)); // TrueType outlines
    EXPECT_TRUE(readAll(res::CaptionFontLicence).contains("SIL OPEN FONT LICENSE Version 1.1"));
}

// ---- Window icon ----------------------------------------------------------

bool isOrange(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 90 && qBlue(p) < 100;
}

bool isBlue(QRgb p)
{
    return qBlue(p) > 180 && qRed(p) < 100;
}

bool hasOpaque(const QImage &image, bool (*colour)(QRgb))
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 200 && colour(p))
                return true;
        }
    }
    return false;
}

class IconTest : public ::testing::TestWithParam<int> { };

TEST_P(IconTest, IsASquarePngWithTransparentCorners)
{
    const int size = GetParam();
    const QString path = u":/icons/telequill-%1.png"_s.arg(size);
    ASSERT_TRUE(res::iconFiles().contains(path));
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

    const QImage image = QImage::fromData(bytes, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size, size));
    ASSERT_TRUE(image.hasAlphaChannel());
    const int last = size - 1;
    for (const auto &[x, y] : {std::pair {0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    EXPECT_TRUE(hasOpaque(image, isOrange)) << "no mast";
    EXPECT_TRUE(hasOpaque(image, isBlue)) << "no waves";
}

INSTANTIATE_TEST_SUITE_P(Icons, IconTest, ::testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
