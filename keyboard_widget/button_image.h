#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Captions longer than this are drawn in a 5-point font.
inline constexpr qsizetype LongCaptionLength = 18;

// One button's image for one state: face with caption drawn on it in font
// (white, no background). One-character captions give a square image as wide
// as the face is high; longer ones stretch the face to the text width + 20 by
// repeating its middle third. Every pixel of exactly the image's bottom-left
// colour comes out fully transparent, so the image can be drawn as it is.
QImage buildButtonImage(const QImage &face, const QString &caption, const QFont &font);

// Makes every pixel of exactly image's bottom-left colour transparent.
QImage withTransparentColour(const QImage &image);
