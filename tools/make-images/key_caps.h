#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace telequill::images {

enum class CapLabel { Text, HdmiLogo, PowerSymbol };

// One picture of the main window's picture buttons.
struct KeyCapStyle {
    QString fileName; // e.g. "red_a.bmp"
    QSize pictureSize; // size of the picture file
    QSize buttonSize; // the button shows the picture centred and cut to this
    QColor top; // cap colour at the top of its gradient
    QColor bottom; // ... and at the bottom
    CapLabel label;
    QString text; // for CapLabel::Text
    qreal textPixels; // caption size
};

const QList<KeyCapStyle> &keyCapStyles();

// The cap is drawn inside the part of the picture that its button shows,
// on white; white is the transparent colour of these pictures. scale 2
// draws it at twice the resolution, for screens with a device pixel ratio of 2.
QImage drawKeyCap(const KeyCapStyle &style, int scale = 1);

} // namespace telequill::images
