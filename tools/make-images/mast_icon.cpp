#include "mast_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <string_view>

namespace telequill::images {
namespace {

const QColor Orange(247, 134, 22);
const QColor OrangeEdge(178, 82, 6);
const QColor Blue(28, 126, 232);

// A lattice tower between two legs: y levels of the cross struts, the legs
// narrowing from `baseHalf` at the foot to `topHalf` under the platform.
struct Tower {
    qreal centre, top, bottom, topHalf, baseHalf;
    QList<qreal> levels; // strut heights, top to bottom, first == top
    qsizetype firstBracedBay; // X braces from this bay (between struts) down
};

qreal halfWidthAt(const Tower &t, qreal y)
{
    return t.topHalf + (t.baseHalf - t.topHalf) * (y - t.top) / (t.bottom - t.top);
}

QPainterPath towerPath(const Tower &t)
{
    QPainterPath path;
    path.moveTo(t.centre - t.baseHalf, t.bottom);
    path.lineTo(t.centre - t.topHalf, t.top);
    path.moveTo(t.centre + t.baseHalf, t.bottom);
    path.lineTo(t.centre + t.topHalf, t.top);
    for (qsizetype i = 0; i < t.levels.size(); ++i) {
        const qreal y = t.levels[i];
        const qreal h = halfWidthAt(t, y);
        path.moveTo(t.centre - h, y);
        path.lineTo(t.centre + h, y);
        if (i < t.firstBracedBay)
            continue;
        const qreal below = i + 1 < t.levels.size() ? t.levels[i + 1] : t.bottom;
        const qreal hb = halfWidthAt(t, below);
        path.moveTo(t.centre - h, y);
        path.lineTo(t.centre + hb, below);
        path.moveTo(t.centre + h, y);
        path.lineTo(t.centre - hb, below);
    }
    return path;
}

// Arcs around `emitter`, opening to the left and to the right.
QPainterPath wavesPath(QPointF emitter, const QList<qreal> &radii, qreal halfAngle)
{
    QPainterPath path;
    for (const qreal r : radii) {
        const QRectF box(emitter.x() - r, emitter.y() - r, 2 * r, 2 * r);
        path.arcMoveTo(box, -halfAngle);
        path.arcTo(box, -halfAngle, 2 * halfAngle);
        path.arcMoveTo(box, 180 - halfAngle);
        path.arcTo(box, 180 - halfAngle, 2 * halfAngle);
    }
    return path;
}

void strokePath(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Line weights and detail for one range of sizes, in a 128-unit square.
struct Style {
    QList<qreal> strutLevels;
    qsizetype firstBracedBay;
    QList<qreal> waveRadii;
    qreal waveWidth;
    qreal legWidth;
    qreal edgeWidth; // dark outline around the mast; 0 for none
    qreal ballRadius;
};

// At 32 px the struts lie on pixel centres (4k + 2 units) and the upper bay
// stays open; braces and outlines would smear into one orange blot.
const Style Style32 {{54, 78}, 1, {20, 36}, 7, 6, 0, 7};
const Style Style48 {{54, 80}, 0, {18, 31, 44}, 6, 5, 0, 7};
const Style Style64Up {{54, 72, 94}, 0, {18, 31, 44}, 7, 5, 8, 7};

void drawVector(QPainter &p, const Style &style)
{
    const Tower tower {64, 54, 122, 6, 24, style.strutLevels, style.firstBracedBay};
    const QPointF emitter(64, 38);
    strokePath(p, wavesPath(emitter, style.waveRadii, 38), Blue, style.waveWidth);
    QPainterPath mast = towerPath(tower);
    mast.moveTo(64, 54); // rod up to the emitter
    mast.lineTo(64, 44);
    mast.moveTo(50, 54); // platform
    mast.lineTo(78, 54);
    if (style.edgeWidth > 0)
        strokePath(p, mast, OrangeEdge, style.edgeWidth);
    strokePath(p, mast, Orange, style.legWidth);
    p.setPen(style.edgeWidth > 0 ? QPen(OrangeEdge, 2.5) : QPen(Qt::NoPen));
    p.setBrush(Orange);
    p.drawEllipse(emitter, style.ballRadius, style.ballRadius);
}

// At 16 px lines must sit on whole pixels to stay sharp, so that size is
// laid out pixel by pixel: o = mast, b = wave.
constexpr std::string_view SmallArt[16] = {
    "..b..........b..",
    ".b..b..oo..b..b.",
    "b..b..oooo..b..b",
    "b..b..oooo..b..b",
    ".b..b..oo..b..b.",
    "..b....oo....b..",
    ".....oooooo.....",
    "......o..o......",
    "......o..o......",
    ".....oooooo.....",
    ".....oo..oo.....",
    "....o..oo..o....",
    "....o.o..o.o....",
    "...oooooooooo...",
    "...o........o...",
    "..oo........oo..",
};

QImage drawPixelArt16()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = SmallArt[y][static_cast<std::size_t>(x)];
            if (c != '.')
                image.setPixelColor(x, y, c == 'o' ? Orange : Blue);
        }
    }
    return image;
}

} // namespace

QImage drawMastIcon(int size)
{
    if (size == 16)
        return drawPixelArt16();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    drawVector(p, size < 48 ? Style32 : size < 64 ? Style48 : Style64Up);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace telequill::images
