#include "key_caps.h"

#include "caption_font.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace telequill::images {
namespace {

// Pure white is the transparent colour of these pictures, so the "white"
// labels are a hair darker: they must show, not let the window through.
const QColor LabelColour(250, 250, 250);

const QColor RedTop(236, 78, 66), RedBottom(168, 22, 18);
const QColor GreenTop(92, 196, 84), GreenBottom(24, 122, 36);
const QColor YellowTop(252, 214, 64), YellowBottom(214, 150, 0);
const QColor BlueTop(76, 140, 226), BlueBottom(18, 62, 160);
const QColor NavyTop(0, 85, 135), NavyBottom(0, 26, 44);
const QColor OrangeTop(255, 168, 60), OrangeBottom(222, 98, 0);

// Room between the cap and the visible edge, for the button's hover frame.
constexpr qreal Margin = 2;

QRectF capRect(const KeyCapStyle &style)
{
    const QSize visible = style.pictureSize.boundedTo(style.buttonSize);
    // Integer halves, as the button centres its picture.
    const QPointF origin((style.pictureSize.width() - visible.width()) / 2,
        (style.pictureSize.height() - visible.height()) / 2);
    return QRectF(origin, QSizeF(visible)).adjusted(Margin, Margin, -Margin, -Margin);
}

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawBody(QPainter &p, const QRectF &cap, const KeyCapStyle &style)
{
    const qreal radius = std::min(cap.width(), cap.height()) * 0.24;
    QLinearGradient fill(0, cap.top(), 0, cap.bottom());
    fill.setColorAt(0, style.top);
    fill.setColorAt(1, style.bottom);
    // Half-pixel inset puts the 1 px rim on whole pixels.
    const QRectF rimRect = cap.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(style.bottom.darker(135), 1));
    p.setBrush(fill);
    p.drawPath(roundedPath(rimRect, radius));

    // Gloss over the upper part, fading downwards.
    const QRectF gloss = cap.adjusted(2, 2, -2, -cap.height() * 0.5);
    QLinearGradient sheen(0, gloss.top(), 0, gloss.bottom());
    sheen.setColorAt(0, QColor(255, 255, 255, 110));
    sheen.setColorAt(1, QColor(255, 255, 255, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(roundedPath(gloss, radius - 2));
}

// Label with a soft dark shadow one pixel down, which keeps it readable on
// the light caps (yellow, orange).
void drawLabelPath(QPainter &p, const QPainterPath &label, const KeyCapStyle &style)
{
    QColor shadow = style.bottom.darker(180);
    shadow.setAlpha(150);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawPath(label.translated(0, 1));
    p.setBrush(LabelColour);
    p.drawPath(label);
}

void drawLabelStroke(QPainter &p, const QPainterPath &shape, qreal width, const KeyCapStyle &style)
{
    QPainterPathStroker stroker(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawLabelPath(p, stroker.createStroke(shape), style);
}

void drawPower(QPainter &p, const QRectF &cap, const KeyCapStyle &style)
{
    const QPointF c = cap.center() + QPointF(0, 1);
    const qreal r = cap.height() * 0.27;
    QPainterPath shape;
    // Ring open at the top, and the bar through the gap.
    shape.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 125);
    shape.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 125, 290);
    shape.moveTo(c.x(), c.y() - r * 1.28);
    shape.lineTo(c.x(), c.y() - r * 0.15);
    drawLabelStroke(p, shape, 2.6, style);
}

void drawHdmi(QPainter &p, const QRectF &cap, const KeyCapStyle &style)
{
    // Connector outline: a wide top edge, the lower corners cut off.
    const QRectF plug = QRectF(0, 0, cap.width() * 0.74, cap.height() * 0.58);
    const QRectF r(cap.center() - plug.center() + QPointF(0, 0.5), plug.size());
    const qreal cut = r.height() * 0.32;
    QPainterPath outline;
    outline.moveTo(r.topLeft());
    outline.lineTo(r.topRight());
    outline.lineTo(r.right(), r.bottom() - cut);
    outline.lineTo(r.right() - cut, r.bottom());
    outline.lineTo(r.left() + cut, r.bottom());
    outline.lineTo(r.left(), r.bottom() - cut);
    outline.closeSubpath();
    drawLabelStroke(p, outline, 1.6, style);
    const QRectF inner = r.adjusted(0, 0, 0, -r.height() * 0.08);
    drawLabelPath(p, centredText(u"HDMI"_s, captionFont(style.textPixels), inner), style);
}

} // namespace

const QList<KeyCapStyle> &keyCapStyles()
{
    static const QList<KeyCapStyle> styles = {
        // clang-format off
        {u"red_a.bmp"_s, {70, 53}, {60, 35}, RedTop, RedBottom, CapLabel::Text, u"A"_s, 20},
        {u"green_b.bmp"_s, {78, 53}, {60, 35}, GreenTop, GreenBottom, CapLabel::Text, u"B"_s, 20},
        {u"yellow_c.bmp"_s, {79, 53}, {60, 35}, YellowTop, YellowBottom, CapLabel::Text, u"C"_s, 20},
        {u"blue_d.bmp"_s, {74, 53}, {60, 35}, BlueTop, BlueBottom, CapLabel::Text, u"D"_s, 20},
        {u"sender.bmp"_s, {79, 60}, {73, 43}, NavyTop, NavyBottom, CapLabel::Text, u"Sender"_s, 16},
        {u"hdmi.bmp"_s, {64, 38}, {73, 40}, OrangeTop, OrangeBottom, CapLabel::HdmiLogo, {}, 11},
        {u"source.bmp"_s, {70, 40}, {73, 40}, BlueTop, BlueBottom, CapLabel::Text, u"Source"_s, 15},
        {u"power.bmp"_s, {66, 36}, {73, 40}, RedTop, RedBottom, CapLabel::PowerSymbol, {}, 0},
        // clang-format on
    };
    return styles;
}

QImage drawKeyCap(const KeyCapStyle &style, int scale)
{
    QImage image(style.pictureSize * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QRectF cap = capRect(style);
    drawBody(p, cap, style);
    switch (style.label) {
    case CapLabel::Text:
        drawLabelPath(p, centredText(style.text, captionFont(style.textPixels), cap), style);
        break;
    case CapLabel::HdmiLogo:
        drawHdmi(p, cap, style);
        break;
    case CapLabel::PowerSymbol:
        drawPower(p, cap, style);
        break;
    }
    return image;
}

} // namespace telequill::images
