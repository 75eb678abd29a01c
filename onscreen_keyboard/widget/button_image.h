#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Captions longer than this are drawn in a 5-point font.
inline constexpr qsizetype LongCaptionLength = 18;

// One button's image for one state: face with caption drawn on it in font
// (white, no background). A one-character caption gives a square as wide as
// the face is high; a longer one is the text width + 20 wide and stretches
// the face by repeating its middle third. Every pixel of the face of exactly
// its bottom-left colour comes out fully transparent, so the image can be
// drawn as it is; the caption's pixels stay opaque, whatever their colour,
// so it reads the same over any window colour.
//
// The face's devicePixelRatio says how many of its pixels make one logical
// pixel (2 for a face drawn for a HiDPI screen); the image gets the same
// ratio, so its caption is drawn at that resolution too, not scaled up.
QImage buildButtonImage(const QImage &face, const QString &caption, const QFont &font);
