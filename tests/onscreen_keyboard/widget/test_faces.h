#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

// Button faces for tests, as large as the program's own: 46 x 45, background
// of one colour (its bottom-left pixel), a rectangular key body x 6-39, y 11-34.
inline constexpr int FaceWidth = 46;
inline constexpr int FaceHeight = 45;
inline constexpr QPoint BodyProbe(8, 13); // inside the body, clear of any caption

QImage makeFace(QRgb body, QRgb background = qRgb(255, 255, 255));
