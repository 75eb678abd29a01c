/*
 * Builds a keyed button image. A caption font is chosen by length, and the image is sized from the
 * caption's measured width. The face is drawn whole or sliced, and the caption is centred on it in
 * white. WithTransparentColour then clears every pixel of the bottom-left colour.
 */
#include "button_image.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kCaptionPadding = 20;
constexpr int kLongCaptionPointSize = 5;

QFont CaptionFont(const QFont &Font, const QString &Caption)
{
    QFont font = Font;
    if (Caption.size() > kLongCaptionLength)
        font.setPointSize(kLongCaptionPointSize);
    return font;
}

// Left cap, middle third repeated from x = t, right cap last: faces keep their
// curved ends however long the key gets. Columns between 2*fw/3 and fw - t are
// never used.
void DrawSlicedFace(QPainter &Painter, const QImage &Face, int Width)
{
    const int fw = Face.width();
    const int fh = Face.height();
    const int t = fw / 3;
    if (t == 0)
        return; // faces narrower than 3 pixels cannot be sliced
    const QRect middle(t, 0, (2 * fw) / 3 - t, fh);
    // For example, fw = 30, t = 10 and Width = 100 give n = 9 tiles from x = 10 to 100. The right
    // cap, drawn afterwards, covers the overrun.
    const int n = (Width - 2 * t) / t + 1;
    for (int i = 1; i <= n; ++i)
        Painter.drawImage(QRect(t * i, 0, t, fh), Face, middle);
    Painter.drawImage(QRect(0, 0, t, fh), Face, QRect(0, 0, t, fh));
    Painter.drawImage(QRect(Width - t, 0, t, fh), Face, QRect(fw - t, 0, t, fh));
}

} // namespace

QImage BuildButtonImage(const QImage &Face, const QString &Caption, const QFont &Font)
{
    const int fh = Face.height();
    // The 1×1 image only gives the metrics a paint device, so widths are measured at the image's
    // resolution.
    QImage image(1, 1, QImage::Format_RGB32); // sized below; only its dpi is needed now
    const QFont font = CaptionFont(Font, Caption);
    const QFontMetrics metrics(font, &image);
    const int textWidth = metrics.horizontalAdvance(Caption);
    // Empty and one-character captions give a square as wide as the face is high.
    const int width = Caption.size() < 2 ? fh : textWidth + kCaptionPadding;
    // A zero-height face or a caption measuring zero or less returns a null image.
    if (width <= 0 || fh <= 0)
        return {};

    image = QImage(width, fh, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (Caption.size() < 2)
        painter.drawImage(0, 0, Face);
    else
        DrawSlicedFace(painter, Face, width);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QPoint topLeft((width - textWidth) / 2, (fh - metrics.height()) / 2);
    // drawText takes the baseline, hence the ascent added to the top-left corner.
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), Caption);
    // The painter must finish before the image is read for keying.
    painter.end();
    return WithTransparentColour(image);
}

QImage WithTransparentColour(const QImage &Image)
{
    if (Image.isNull())
        return {};
    QImage result = Image.convertToFormat(QImage::Format_ARGB32);
    // The alpha bits are masked off so only the colour is compared.
    const QRgb key = result.pixel(0, result.height() - 1) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
