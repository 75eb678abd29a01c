/*
 * Renders one button state. fontForCaption picks the font, and the caption's measured width sets
 * the image width. The face is drawn whole or sliced to that width, and the caption is centred in
 * white over it. withTransparentColour then keys out the bottom-left colour.
 */
#include "button_image.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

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

// Left cap, middle third repeated from x = t, right cap last: faces keep their
// curved ends however long the key gets. Columns between 2*fw/3 and fw - t are
// never used.
void drawSlicedFace(QPainter &painter, const QImage &face, int width)
{
    const int fw = face.width();
    const int fh = face.height();
    const int t = fw / 3;
    if (t == 0)
        return; // faces narrower than 3 pixels cannot be sliced
    const QRect middle(t, 0, (2 * fw) / 3 - t, fh);
    // Tiles start at x = t, and n covers the span up to width; e.g. fw = 30 and width = 60 give t
    // = 10 and n = 5, with tiles at x = 10 through 50.
    const int n = (width - 2 * t) / t + 1;
    for (int i = 1; i <= n; ++i)
        painter.drawImage(QRect(t * i, 0, t, fh), face, middle);
    // The caps are drawn after the tiles, so they overwrite any tile reaching into either end.
    painter.drawImage(QRect(0, 0, t, fh), face, QRect(0, 0, t, fh));
    painter.drawImage(QRect(width - t, 0, t, fh), face, QRect(fw - t, 0, t, fh));
}

} // namespace

QImage buildButtonImage(const QImage &face, const QString &caption, const QFont &font)
{
    const int fh = face.height();
    // The placeholder gives QFontMetrics the image's dpi, so the measurements match what the
    // painter draws later.
    QImage image(1, 1, QImage::Format_RGB32); // sized below; only its dpi is needed now
    const QFont textFont = fontForCaption(font, caption);
    const QFontMetrics metrics(textFont, &image);
    const int textWidth = metrics.horizontalAdvance(caption);
    const int width = caption.size() < 2 ? fh : textWidth + CaptionPadding;
    if (width <= 0 || fh <= 0)
        return {};

    image = QImage(width, fh, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (caption.size() < 2)
        painter.drawImage(0, 0, face);
    else
        drawSlicedFace(painter, face, width);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    const QPoint topLeft((width - textWidth) / 2, (fh - metrics.height()) / 2);
    // drawText takes the baseline, so the ascent is added to the centred top.
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), caption);
    painter.end();
    return withTransparentColour(image);
}

QImage withTransparentColour(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // RGB_MASK drops alpha, so only the colour decides which pixels match.
    const QRgb key = result.pixel(0, result.height() - 1) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
