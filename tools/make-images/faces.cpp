#include "faces.h"

#include <QLinearGradient>
#include <QPainter>

namespace telequill::images {
namespace {

constexpr int FaceWidth = 46;
constexpr int FaceHeight = 45;

// The part of a face the keyboard repeats to widen a key; drawing must keep
// it uniform along x.
constexpr qreal SliceLeft = 15;
constexpr qreal SliceRight = 30;

QImage whiteFace(int scale)
{
    QImage image(FaceWidth * scale, FaceHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Shapes are given in 1x pixels; the painter scales them.
void begin(QPainter &p, QImage &image, int scale)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
}

void fillRounded(QPainter &p, const QRectF &rect, qreal radius, const QBrush &brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawRoundedRect(rect, radius, radius);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// A white sheen that is flat over the repeated slice and fades out towards
// the corners, so a widened key shows one long highlight, not a row of bumps.
QLinearGradient rimSheen(int alpha)
{
    QLinearGradient g(7, 0, 38, 0);
    const qreal span = 38 - 7;
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt((SliceLeft - 7) / span, QColor(255, 255, 255, alpha));
    g.setColorAt((SliceRight - 7) / span, QColor(255, 255, 255, alpha));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    return g;
}

} // namespace

QImage drawKeyNormal(int scale)
{
    QImage image = whiteFace(scale);
    QPainter p;
    begin(p, image, scale);
    // Rim, lighter outside and darker inside: 2 px at the sides, 3 px at
    // the top and bottom edges.
    fillRounded(p, QRectF(4, 8, 38, 30), 6, QColor(212, 214, 218));
    fillRounded(p, QRectF(5, 9, 36, 28), 5, QColor(168, 171, 177));
    fillRounded(p, QRectF(6, 10, 34, 26), 4, QColor(112, 116, 124));
    p.fillRect(QRectF(7, 8, 31, 2), rimSheen(150));
    p.fillRect(QRectF(7, 36, 31, 2), rimSheen(90));
    // Body x 6..39, y 11..34.
    fillRounded(
        p, QRectF(6, 11, 34, 24), 3, vertical(11, 35, QColor(0, 85, 135), QColor(0, 19, 30)));
    return image;
}

QImage drawKeyHover(int scale)
{
    QImage image = whiteFace(scale);
    QPainter p;
    begin(p, image, scale);
    const QLinearGradient body = vertical(10, 35, QColor(40, 80, 114), QColor(84, 169, 214));
    // A half-strength ring one pixel outside the body softens its edges.
    p.setOpacity(0.45);
    fillRounded(p, QRectF(5, 10, 36, 26), 6, body);
    p.setOpacity(1.0);
    fillRounded(p, QRectF(6, 10, 34, 25), 5, body);
    return image;
}

} // namespace telequill::images
