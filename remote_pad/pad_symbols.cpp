/*
 * Builds each pad symbol as one fillable outline in the unit square. Lines become filled outlines
 * through stroked, solid shapes come from polygon or added rectangles and ellipses, and the parts
 * are joined with operator|. padSymbolPath chooses the builder for each symbol.
 */
#include "pad_symbols.h"

#include <QPainterPathStroker>
#include <QPolygonF>

namespace {

// In unit-square units: on a symbol scaled to 24 pixels, 0.12 gives lines about 2.9 pixels wide.
constexpr qreal LineWidth = 0.12;

// Turning centre lines into outlines lets them be united with solid shapes and filled with one
// brush.
QPainterPath stroked(const QPainterPath &line)
{
    QPainterPathStroker stroker;
    stroker.setWidth(LineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    // Closing makes the edge from the last point back to the first part of the outline.
    path.closeSubpath();
    return path;
}

QPainterPath power()
{
    QPainterPath line;
    const QRectF ring(0.15, 0.2, 0.7, 0.7);
    line.arcMoveTo(ring, 55);
    // Qt measures angles counter-clockwise from three o'clock, so the arc runs clockwise from 55
    // to 125 degrees, leaving a 70 degree gap centred on the top.
    line.arcTo(ring, 55, -290); // open at the top, where the bar goes
    // The bar drops into that gap and ends just above the ring's centre at y 0.55.
    line.moveTo(0.5, 0.08);
    line.lineTo(0.5, 0.5);
    return stroked(line);
}

QPainterPath source()
{
    QPainterPath box;
    box.addRoundedRect(QRectF(0.3, 0.2, 0.6, 0.6), 0.08, 0.08);
    QPainterPath arrow;
    arrow.moveTo(0.05, 0.5);
    arrow.lineTo(0.5, 0.5);
    // The arrow's line stops at 0.5 and its head reaches 0.68, inside the box, whose left edge is
    // at 0.3.
    return stroked(box) | stroked(arrow) | polygon({{0.68, 0.5}, {0.45, 0.33}, {0.45, 0.67}});
}

QPainterPath speaker()
{
    // The speaker keeps to x 0.02 to 0.4, leaving the right part for plus, minus or cross.
    return polygon(
        {{0.02, 0.38}, {0.18, 0.38}, {0.4, 0.18}, {0.4, 0.82}, {0.18, 0.62}, {0.02, 0.62}});
}

QPainterPath plus()
{
    QPainterPath line;
    line.moveTo(0.56, 0.5);
    line.lineTo(0.94, 0.5);
    line.moveTo(0.75, 0.31);
    line.lineTo(0.75, 0.69);
    return stroked(line);
}

QPainterPath minus()
{
    QPainterPath line;
    line.moveTo(0.56, 0.5);
    line.lineTo(0.94, 0.5);
    return stroked(line);
}

QPainterPath cross()
{
    QPainterPath line;
    line.moveTo(0.58, 0.34);
    line.lineTo(0.9, 0.66);
    line.moveTo(0.9, 0.34);
    line.lineTo(0.58, 0.66);
    return stroked(line);
}

QPainterPath chevron(bool up)
{
    QPainterPath line;
    const qreal tip = up ? 0.28 : 0.72;
    const qreal ends = up ? 0.68 : 0.32;
    line.moveTo(0.2, ends);
    line.lineTo(0.5, tip);
    line.lineTo(0.8, ends);
    return stroked(line);
}

QPainterPath smartHub()
{
    QPainterPath tiles;
    // Four tiles of 0.34 side: 0.12 plus 0.34 ends at 0.46, leaving a 0.08 gap before 0.54.
    for (const qreal x : {0.12, 0.54}) {
        for (const qreal y : {0.12, 0.54})
            tiles.addRoundedRect(QRectF(x, y, 0.34, 0.34), 0.07, 0.07);
    }
    return tiles;
}

QPainterPath triangle(PadSymbol direction)
{
    switch (direction) {
    case PadSymbol::ArrowUp:
        return polygon({{0.5, 0.2}, {0.85, 0.75}, {0.15, 0.75}});
    case PadSymbol::ArrowDown:
        return polygon({{0.5, 0.8}, {0.15, 0.25}, {0.85, 0.25}});
    case PadSymbol::ArrowLeft:
        return polygon({{0.2, 0.5}, {0.75, 0.15}, {0.75, 0.85}});
    // Covers ArrowRight; padSymbolPath passes only the four arrow symbols here.
    default:
        return polygon({{0.8, 0.5}, {0.25, 0.85}, {0.25, 0.15}});
    }
}

QPainterPath returnArrow()
{
    QPainterPath line;
    line.moveTo(0.3, 0.32);
    line.lineTo(0.62, 0.32);
    // Starting at 90 degrees, the top of the rectangle at x 0.63, the arc sweeps clockwise down
    // the right side to its bottom at y 0.78.
    line.arcTo(QRectF(0.4, 0.32, 0.46, 0.46), 90, -180);
    line.lineTo(0.35, 0.78);
    return stroked(line) | polygon({{0.06, 0.32}, {0.34, 0.12}, {0.34, 0.52}});
}

QPainterPath wind(bool forward)
{
    // The first triangle's tip meets the second's base at x 0.5.
    if (forward)
        return polygon({{0.05, 0.22}, {0.5, 0.5}, {0.05, 0.78}})
            | polygon({{0.5, 0.22}, {0.95, 0.5}, {0.5, 0.78}});
    return polygon({{0.95, 0.22}, {0.5, 0.5}, {0.95, 0.78}})
        | polygon({{0.5, 0.22}, {0.05, 0.5}, {0.5, 0.78}});
}

QPainterPath pauseBars()
{
    QPainterPath bars;
    bars.addRect(QRectF(0.22, 0.2, 0.18, 0.6));
    bars.addRect(QRectF(0.6, 0.2, 0.18, 0.6));
    return bars;
}

QPainterPath square()
{
    QPainterPath path;
    path.addRect(QRectF(0.22, 0.22, 0.56, 0.56));
    return path;
}

QPainterPath dot()
{
    QPainterPath path;
    path.addEllipse(QRectF(0.2, 0.2, 0.6, 0.6));
    return path;
}

} // namespace

QPainterPath padSymbolPath(PadSymbol symbol)
{
    using enum PadSymbol;
    switch (symbol) {
    case Power:
        return power();
    case Source:
        return source();
    case VolumeUp:
        return speaker() | plus();
    case VolumeDown:
        return speaker() | minus();
    case Mute:
        return speaker() | cross();
    case ChannelUp:
        return chevron(true);
    case ChannelDown:
        return chevron(false);
    case SmartHub:
        return smartHub();
    case ArrowUp:
    case ArrowDown:
    case ArrowLeft:
    case ArrowRight:
        return triangle(symbol);
    case Return:
        return returnArrow();
    case Rewind:
        return wind(false);
    case Play:
        return polygon({{0.25, 0.15}, {0.85, 0.5}, {0.25, 0.85}});
    case Pause:
        return pauseBars();
    case FastForward:
        return wind(true);
    case Stop:
        return square();
    case Record:
        return dot();
    case Caption:
    case ColourKey:
        return {};
    }
    return {};
}
