#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace telequill::images {

// Registers the bold Liberation Sans file (metric twin of Arial) and checks
// that text will really be set in it: a silent fallback to another family
// would change the pictures from one machine to the next.
bool loadCaptionFont(QString *error);

// Bold caption font of the given pixel size, unhinted so that glyph outlines
// do not depend on the machine's hinting settings.
QFont captionFont(qreal pixelSize);

// Outline of `text`, moved so that its ink is centred in `box`. Filling a
// path rather than drawing text keeps the rasterisation in QPainter's hands.
QPainterPath centredText(const QString &text, const QFont &font, const QRectF &box);

} // namespace telequill::images
