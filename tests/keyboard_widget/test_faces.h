#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>

// Button faces for tests, in the stored format: 46 x 45, background of one
// colour (its bottom-left pixel), a rectangular key body x 6-39, y 11-34.
inline constexpr int FaceWidth = 46;
inline constexpr int FaceHeight = 45;
inline constexpr QPoint BodyProbe(8, 13); // inside the body, clear of any caption

QImage makeFace(QRgb body, QRgb background = qRgb(255, 255, 255));

// face as a bare 24-bit bottom-up DIB: 40-byte info header, rows padded to 4 bytes.
QByteArray toDib(const QImage &face);
