/*
 * Tests for buildButtonImage, which builds a button image from a face image, a caption and a font.
 * Synthetic faces make the result checkable pixel by pixel. columnFace stores each face column's
 * number in the red channel, so stretched output can be traced back to its source column. makeFace
 * supplies faces of a given body colour, probed at BodyProbe. Cases cover the three-slice stretch,
 * one-character keys, the smaller font for long captions, transparency of the bottom-left colour,
 * the white centred caption, and faces with a device pixel ratio of 2.
 */
#include "button_image.h"
#include "image_detail.h"
#include "test_faces.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QFont captionFont()
{
    return QFont(u"Arial"_s, 10, QFont::Bold);
}

int textWidth(const QFont &font, const QString &text)
{
    // Measuring against a 1 x 1 image uses the image's resolution rather than the screen's, so
    // widths match what is drawn into images.
    QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &device).horizontalAdvance(text);
}

// Every column its own colour, so each image column tells which face column
// it came from. Column 0 holds the bottom-left colour and turns transparent.
QImage columnFace()
{
    // Red is 5 * x, so column 45 gives 225 and still fits in one byte. faceColumnOf divides by 5
    // to get x back.
    QImage face(FaceWidth, FaceHeight, QImage::Format_RGB32);
    for (int x = 0; x < FaceWidth; ++x)
        for (int y = 0; y < FaceHeight; ++y)
            face.setPixel(x, y, qRgb(5 * x, 100, 200));
    return face;
}

int faceColumnOf(QRgb pixel)
{
    return qRed(pixel) / 5;
}

class ButtonImageSlices : public ::testing::TestWithParam<int> { };

// Captions of blanks only leave the face columns visible.
TEST_P(ButtonImageSlices, StretchRepeatsTheMiddleThirdBetweenTheCaps)
{
    // A caption of GetParam() blanks draws no ink, so only stretched face columns are visible.
    const QString caption(GetParam(), u' ');
    const QImage image = buildButtonImage(columnFace(), caption, captionFont());
    const int width = textWidth(captionFont(), caption) + 20;
    ASSERT_EQ(image.size(), QSize(width, FaceHeight));
    for (int x = 0; x < width; ++x) {
        // Worked values: x = 15 gives column 15, x = 29 gives 29, and x = 30 wraps back to 15.
        // Face column 30 is never used.
        int expected = 15 + (x - 15) % 15; // middle slice: face columns 15-29
        if (x < 15)
            expected = x; // left cap: 0-14
        if (x >= width - 15)
            expected = 31 + x - (width - 15); // right cap: 31-45
        const QRgb pixel = image.pixel(x, 20);
        // Only x = 0 maps to column 0. Column 0 has the bottom-left colour, so it must come out
        // fully transparent.
        if (expected == 0) {
            EXPECT_EQ(qAlpha(pixel), 0) << "x " << x;
        } else {
            EXPECT_EQ(qAlpha(pixel), 255) << "x " << x;
            EXPECT_EQ(faceColumnOf(pixel), expected) << "x " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlankCaptions, ButtonImageSlices, ::testing::Values(2, 5, 9, 13, 18));

TEST(ButtonImage, OneCharacterShowsTheFaceUnscaledWithoutItsLastColumn)
{
    // A blank, a letter and an empty caption all give the face at 45 x 45, with no stretch.
    for (const QString &caption : {u" "_s, u"W"_s, QString()}) {
        const QImage image = buildButtonImage(columnFace(), caption, captionFont());
        ASSERT_EQ(image.size(), QSize(45, 45));
        EXPECT_EQ(faceColumnOf(image.pixel(44, 0)), 44);
        EXPECT_EQ(faceColumnOf(image.pixel(1, 0)), 1);
    }
}

TEST(ButtonImage, CaptionsOverEighteenCharactersUseFivePoints)
{
    const QFont small(u"Arial"_s, 5, QFont::Bold);
    const QString eighteen = u"ABCDEFGHIJKLMNOPQR"_s;
    const QString nineteen = eighteen + u'S';
    const QImage face = makeFace(qRgb(0, 85, 135));
    // At 18 characters the given font is used; at 19 the caption is laid out in 5 pt, which the
    // last check confirms is narrower.
    EXPECT_EQ(buildButtonImage(face, eighteen, captionFont()).width(),
        textWidth(captionFont(), eighteen) + 20);
    EXPECT_EQ(
        buildButtonImage(face, nineteen, captionFont()).width(), textWidth(small, nineteen) + 20);
    EXPECT_LT(textWidth(small, nineteen), textWidth(captionFont(), eighteen));
}

TEST(ButtonImage, OnlyTheExactBottomLeftColourIsTransparent)
{
    QImage face = makeFace(qRgb(0, 85, 135), qRgb(255, 0, 255));
    face.setPixel(2, 2, qRgb(254, 0, 255));
    const QImage image = buildButtonImage(face, u" "_s, captionFont());
    // The pixel at (1, 1) carries the bottom-left colour and becomes transparent. A colour one red
    // step away stays opaque, and the body keeps its colour.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(image.pixel(2, 2), qRgb(254, 0, 255));
    EXPECT_EQ(image.pixel(BodyProbe), qRgb(0, 85, 135));
}

// The caption is white and centred; its fully covered pixels are opaque
// white, the face's own background colour, not holes that would show the
// window's colour.
TEST(ButtonImage, CaptionIsWhiteAndCentred)
{
    const QRgb body = qRgb(0, 85, 135);
    const QImage image = buildButtonImage(makeFace(body), u"    Shift    "_s, captionFont());
    int left = image.width(), right = -1, holes = 0, white = 0;
    // Rows 11 to 34, skipping 6 px at each end and body-coloured pixels, so only caption pixels
    // are counted.
    for (int y = 11; y <= 34; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (x < 6 || x >= image.width() - 6 || pixel == body)
                continue; // caps' white rim
            left = std::min(left, x);
            right = std::max(right, x);
            holes += qAlpha(pixel) == 0;
            white += pixel == qRgb(255, 255, 255);
        }
    ASSERT_LE(left, right) << "no caption drawn";
    EXPECT_EQ(holes, 0);
    EXPECT_GT(white, 20);
    // The text box is centred, its blanks included, so the ink is too.
    EXPECT_NEAR(left, image.width() - 1 - right, 2);
}

TEST(ButtonImage, DoubleResolutionFaceGivesASharpCaptionAtTheSameLogicalSize)
{
    const QImage face = makeFace(qRgb(0, 85, 135));
    // Nearest-neighbour doubling, then ratio 2, gives the same face at twice the pixel density.
    QImage doubleFace = face.scaled(face.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    doubleFace.setDevicePixelRatio(2);
    for (const QString &caption : {u"W"_s, u"    Shift    "_s}) {
        SCOPED_TRACE(caption.toStdString());
        const QImage single = buildButtonImage(face, caption, captionFont());
        const QImage sharp = buildButtonImage(doubleFace, caption, captionFont());
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        // Twice the pixels, but the same logical size as the single-resolution image.
        EXPECT_EQ(sharp.size(), single.size() * 2);
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(single.size()));
        EXPECT_EQ(sharp.pixel(BodyProbe * 2), single.pixel(BodyProbe)); // face pixel for pixel
        EXPECT_EQ(qAlpha(sharp.pixel(0, sharp.height() - 1)), 0);
        const QImage enlarged
            = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The nearest-neighbour enlargement has no detail finer than one logical pixel, while the
        // image built from the doubled face must show more than 20 such spots.
        EXPECT_EQ(finerThanOnePixel(enlarged), 0);
        EXPECT_GT(finerThanOnePixel(sharp), 20);
    }
}

} // namespace
