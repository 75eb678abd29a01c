#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Captions longer than this are drawn in a 5-point font.
inline constexpr qsizetype kLongCaptionLength = 18;

// One button's image for one state: Face with Caption drawn on it in Font
// (white, no background). One-character captions give a square image as wide
// as the face is high; longer ones stretch the face to the text width + 20 by
// repeating its middle third. Every pixel of exactly the image's bottom-left
// colour comes out fully transparent, so the image can be drawn as it is.
QImage BuildButtonImage(const QImage &Face, const QString &Caption, const QFont &Font);

// Makes every pixel of exactly Image's bottom-left colour transparent.
QImage WithTransparentColour(const QImage &Image);
