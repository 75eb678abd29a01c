// The pad is drawn from vectors and text in the palette's colours: sharp
// when the screen doubles its pixels, readable in light and dark palettes.

#include "image_detail.h"
#include "pad_fakes.h"
#include "pad_key_look.h"
#include "pad_keys.h"
#include "remote_pad.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace {

QString latin1(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

// Fusion's usual dark scheme, as desktops set it.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    return dark;
}

QPalette lightPalette()
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Button, QColor(239, 239, 239));
    light.setColor(QPalette::ButtonText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return light;
}

class PadLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pad = std::make_unique<RemotePad>(m_sink, std::make_unique<HandClock>());
        m_pad->adjustSize();
    }

    QImage render(int ratio) const
    {
        QImage image(m_pad->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        m_pad->render(&image);
        return image;
    }

    // A key's face inside its rim, in the image's pixels.
    QRect faceOf(const QAbstractButton *button, int ratio) const
    {
        const QRect logical = button->geometry().adjusted(4, 4, -4, -4);
        return {logical.topLeft() * ratio, logical.size() * ratio};
    }

    QList<QAbstractButton *> keys() const { return m_pad->findChildren<QAbstractButton *>(); }

    RecordingSink m_sink;
    std::unique_ptr<RemotePad> m_pad;
};

// At a ratio of 2 every key shows detail finer than a 1x pixel; the same
// pad drawn at 1x and enlarged shows none, so the check can tell them apart.
TEST_F(PadLookTest, DrawnAtTwiceTheResolutionNotEnlarged)
{
    const QImage sharp = render(2);
    ASSERT_EQ(sharp.size(), m_pad->size() * 2);
    const QImage enlarged
        = render(1).scaled(m_pad->size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const QAbstractButton *key : keys()) {
        const QRect face = faceOf(key, 2);
        EXPECT_GT(finerThanOnePixel(sharp, face), 8) << key->accessibleName().toStdString();
        EXPECT_EQ(finerThanOnePixel(enlarged, face), 0);
    }
}

// A straight edge drawn at 2x changes colour within one device pixel, where
// an enlarged 1x edge would need two.
TEST_F(PadLookTest, StopSquareHasACrispEdgeAtRatioTwo)
{
    QAbstractButton *stop = nullptr;
    for (QAbstractButton *key : keys()) {
        if (key->accessibleName() == u"Stop")
            stop = key;
    }
    ASSERT_NE(stop, nullptr);
    const QImage image = render(2);
    const QRect face = faceOf(stop, 2);
    const int x = face.center().x();
    const QRgb faceColour = image.pixel(face.left() + 2, face.center().y());
    const QRgb ink = image.pixel(x, face.center().y());
    ASSERT_NE(faceColour, ink);
    int blended = 0;
    for (int y = face.top(); y <= face.center().y(); ++y) {
        const QRgb p = image.pixel(x, y);
        blended += p != faceColour && p != ink;
    }
    EXPECT_LE(blended, 1);
}

struct Contrast {
    QRgb face;
    double best;
};

// The commonest colour of an area, and how far the most distant one stands out from it.
Contrast contrastIn(const QImage &image, QRect area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb face = 0;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            face = colour;
            most = count;
        }
    }
    double best = 1;
    for (const auto &[colour, count] : counts)
        best = std::max(best, contrastRatio(QColor(face), QColor(colour)));
    return {face, best};
}

// Text stands out 4.5 : 1 from its face, symbols 3 : 1, in either palette;
// plain keys take the palette's button colour, so they look like its buttons.
TEST_F(PadLookTest, ReadableInLightAndDarkPalettes)
{
    for (const QPalette &palette : {lightPalette(), darkPalette()}) {
        m_pad->setPalette(palette);
        const QImage image = render(2);
        for (const PadKeyInfo &info : padKeys()) {
            QAbstractButton *key = nullptr;
            for (QAbstractButton *candidate : keys()) {
                if (candidate->accessibleName() == latin1(info.name))
                    key = candidate;
            }
            ASSERT_NE(key, nullptr);
            const Contrast c = contrastIn(image, faceOf(key, 2));
            const bool text = !info.caption.empty();
            EXPECT_GE(c.best, text ? 4.5 : 3.0)
                << info.name << " on " << palette.color(QPalette::Button).name().toStdString();
            EXPECT_EQ(QColor(c.face), padKeyFace(info, palette)) << info.name;
        }
    }
    EXPECT_EQ(padKeyFace(padKeyInfo(PadKey::Menu), darkPalette()), QColor(53, 53, 53));
}

} // namespace
