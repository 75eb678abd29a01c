#pragma once

#include "pad_keys.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;

// How a pad key is drawn: all vectors and text, in the palette's colours,
// so it is sharp at any scale factor and readable in light and dark palettes.
struct PadKeyState {
    bool hovered = false;
    bool down = false;
    bool focused = false;
};

void paintPadKey(QPainter &painter, QRectF rect, const PadKeyInfo &key, const QPalette &palette,
    const QFont &font, PadKeyState state);

// The colours of a key at rest: its face and what is drawn on it.
QColor padKeyFace(const PadKeyInfo &key, const QPalette &palette);
QColor padKeyInk(const PadKeyInfo &key, const QPalette &palette);

// WCAG's contrast ratio of two colours, from 1 (same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);
