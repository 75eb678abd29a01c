/*
 * Paints one pad key and picks its colours. A key gets its own face colour from ownFace() (power
 * off and the four colour keys), otherwise the palette's button colour. Its ink is black or white
 * by contrast ratio on an own face, otherwise the palette's button text. paintPadKey() draws the
 * rounded body, tinted towards the highlight when hovered or down and ringed when focused, then
 * sets a caption and a symbol side by side, centred, shrinking the caption's font to fit.
 */
#include "pad_key_look.h"

#include "pad_symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Turns one sRGB channel from 0..1 into linear light, as the WCAG relative luminance does; e.g.
// 0.5 gives ((0.5+0.055)/1.055)^2.4 ≈ 0.214.
double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white is 1 and black is 0.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// share 0 gives a and 1 gives b; alpha is not mixed, so the result is opaque.
QColor blend(const QColor &a, const QColor &b, double share)
{
    const auto mix = [share](float x, float y) { return x + static_cast<float>(share) * (y - x); };
    return QColor::fromRgbF(
        mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

// Black or white, whichever reads better on `face`.
QColor inkOn(const QColor &face)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black.
    return contrastRatio(black, face) >= contrastRatio(white, face) ? black : white;
}

// The red of the record dot: deep on light faces, bright on dark ones.
QColor recordRed(const QColor &face)
{
    return luminance(face) > 0.3 ? QColor(0xc6, 0x28, 0x28) : QColor(0xff, 0x6e, 0x6e);
}

// An invalid colour marks a key with no face of its own; callers test isValid().
QColor ownFace(PadKey key)
{
    switch (key) {
    case PadKey::PowerOff:
        return QColor(0xc6, 0x28, 0x28);
    case PadKey::Red:
        return QColor(0xd3, 0x2f, 0x2f);
    case PadKey::Green:
        return QColor(0x2e, 0x7d, 0x32);
    case PadKey::Yellow:
        return QColor(0xfb, 0xc0, 0x2d);
    case PadKey::Blue:
        return QColor(0x15, 0x65, 0xc0);
    default:
        return {};
    }
}

// The largest font up to `pixels` high in which `text` fits `width`.
QFont fittedFont(QFont font, qreal pixels, const QString &text, qreal width)
{
    font.setBold(true);
    // Steps down one pixel at a time; a text that never fits ends at 7 pixels, and a start of 6 or
    // less leaves the font's size unchanged.
    for (; pixels > 6; pixels -= 1) {
        font.setPixelSize(static_cast<int>(pixels));
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

bool isDigit(const PadKeyInfo &key)
{
    return key.caption.size() == 1 && key.caption.front() >= '0' && key.caption.front() <= '9';
}

void paintFace(QPainter &painter, QRectF rect, const QColor &face, const QPalette &palette,
    const PadKeyInfo &key, PadKeyState state)
{
    QColor fill = face;
    if (state.down)
        fill = blend(face, palette.color(QPalette::Highlight), 0.45);
    else if (state.hovered)
        fill = blend(face, palette.color(QPalette::Highlight), 0.2);
    // With a 34-pixel-high, one-column (18-pixel) key, the radius is 18 × 0.22 ≈ 3.96.
    const qreal radius = std::min(rect.height(), rect.width()) * 0.22;
    // Inset so the 1-pixel outline stays inside the widget.
    const QRectF body = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(blend(face, padKeyInk(key, palette), 0.4), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, radius, radius);
    if (state.focused) {
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2.0));
        painter.setBrush(Qt::NoBrush);
        // The ring sits 2 pixels inside the outline, its radius shrunk to match.
        painter.drawRoundedRect(body.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Ranges from 1 (same luminance) to 21 (black on white): (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor padKeyFace(const PadKeyInfo &key, const QPalette &palette)
{
    const QColor own = ownFace(key.key);
    return own.isValid() ? own : palette.color(QPalette::Button);
}

QColor padKeyInk(const PadKeyInfo &key, const QPalette &palette)
{
    if (ownFace(key.key).isValid())
        return inkOn(ownFace(key.key));
    return palette.color(QPalette::ButtonText);
}

void paintPadKey(QPainter &painter, QRectF rect, const PadKeyInfo &key, const QPalette &palette,
    const QFont &font, PadKeyState state)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = padKeyFace(key, palette);
    paintFace(painter, rect, face, palette, key, state);

    const QColor ink = padKeyInk(key, palette);
    const QString caption = QString::fromLatin1(key.caption.data(), qsizetype(key.caption.size()));
    const QPainterPath symbol = padSymbolPath(key.symbol);
    // A 34-pixel key gets a 17-pixel square symbol.
    const qreal side = std::round(rect.height() * 0.5);
    QFont captionFont;
    qreal captionWidth = 0;
    if (!caption.isEmpty()) {
        // 10 pixels of margin, and the symbol's width plus its 3-pixel gap when there is one.
        const qreal room = rect.width() - 10 - (symbol.isEmpty() ? 0 : side + 3);
        const qreal pixels = rect.height() * (isDigit(key) ? 0.5 : 0.34);
        captionFont = fittedFont(font, pixels, caption, room);
        captionWidth = QFontMetricsF(captionFont).horizontalAdvance(caption);
    }
    // Caption and symbol side by side, centred together.
    const qreal gap = (caption.isEmpty() || symbol.isEmpty()) ? 0 : 3;
    // E.g. a 20-pixel caption, gap 3 and side 17 give 40, so drawing starts 20 pixels left of the
    // centre.
    const qreal total = captionWidth + gap + (symbol.isEmpty() ? 0 : side);
    qreal x = rect.center().x() - total / 2;
    if (!caption.isEmpty()) {
        painter.setFont(captionFont);
        painter.setPen(ink);
        painter.drawText(
            QRectF(x, rect.top(), captionWidth, rect.height()), Qt::AlignCenter, caption);
        x += captionWidth + gap;
    }
    if (!symbol.isEmpty()) {
        QTransform toKey;
        // Moves to the symbol's top-left, vertically centred, then scales so one path unit is
        // `side` pixels.
        toKey.translate(x, rect.center().y() - side / 2);
        toKey.scale(side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(key.symbol == PadSymbol::Record ? recordRed(face) : ink);
        painter.drawPath(toKey.map(symbol));
    }
    painter.restore();
}
