#include "button_image.h"

#include "caption_font.h"
#include "image_loading.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

constexpr int CaptionPadding = 20;
constexpr int LongCaptionPointSize = 5;

QFont fontForCaption(const QFont &font, const QString &caption)
{
    QFont result = font;
    if (caption.size() > LongCaptionLength)
        result.setPointSize(LongCaptionPointSize);
    return result;
}

// An image measured and drawn at the captions' fixed resolution.
QImage captionCanvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(CaptionDotsPerMetre);
    image.setDotsPerMeterY(CaptionDotsPerMetre);
    return image;
}

QFontMetrics captionMetrics(const QFont &font)
{
    static const QImage device = captionCanvas(QSize(1, 1));
    return QFontMetrics(font, &device);
}

// Left cap, middle third repeated from x = t, right cap last: faces keep their
// curved ends however long the key gets. Columns between 2*fw/3 and fw - t are
// never used. All in the face's own pixels.
void drawSlicedFace(QPainter &painter, const QImage &face, int width)
{
    const int fw = face.width();
    const int fh = face.height();
    const int t = fw / 3;
    if (t == 0)
        return; // faces narrower than 3 pixels cannot be sliced
    const QRect middle(t, 0, (2 * fw) / 3 - t, fh);
    const int n = (width - 2 * t) / t + 1;
    for (int i = 1; i <= n; ++i)
        painter.drawImage(QRect(t * i, 0, t, fh), face, middle);
    painter.drawImage(QRect(0, 0, t, fh), face, QRect(0, 0, t, fh));
    painter.drawImage(QRect(width - t, 0, t, fh), face, QRect(fw - t, 0, t, fh));
}

int faceScale(const QImage &face)
{
    return std::max(1, static_cast<int>(std::lround(face.devicePixelRatio())));
}

// In logical pixels: a one-character caption gives a square as wide as the
// face is high; a longer one the text width + CaptionPadding.
QSize imageSize(int faceHeight, const QString &caption, int textWidth)
{
    if (caption.size() < 2)
        return {faceHeight, faceHeight};
    return {textWidth + CaptionPadding, faceHeight};
}

} // namespace

QImage buildButtonImage(const QImage &face, const QString &caption, const QFont &font)
{
    const int scale = faceScale(face);
    // Measured once: text shaping is the costly part of a button image.
    const QFont textFont = fontForCaption(font, caption);
    const QFontMetrics metrics = captionMetrics(textFont);
    const int textWidth = metrics.horizontalAdvance(caption);
    const QSize size = imageSize(face.height() / scale, caption, textWidth);
    if (size.isEmpty())
        return {};

    // The face is laid down pixel for pixel, before the ratio is set...
    QImage image = captionCanvas(size * scale);
    image.fill(Qt::white);
    QImage rawFace = face;
    rawFace.setDevicePixelRatio(1);
    QPainter painter(&image);
    if (caption.size() < 2)
        painter.drawImage(0, 0, rawFace);
    else
        drawSlicedFace(painter, rawFace, image.width());
    painter.end();

    // The face's background is keyed out before the caption goes on: a
    // caption in the face's own white would otherwise be keyed out with it
    // and show the window's colour, unreadable under a dark palette.
    image = withTransparentColour(image);
    image.setDotsPerMeterX(CaptionDotsPerMetre); // the caption's size in points
    image.setDotsPerMeterY(CaptionDotsPerMetre);
    // ... and the caption in logical pixels, which the ratio sharpens.
    image.setDevicePixelRatio(scale);
    painter.begin(&image);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    const QPoint topLeft((size.width() - textWidth) / 2, (size.height() - metrics.height()) / 2);
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), caption);
    painter.end();
    return image;
}
