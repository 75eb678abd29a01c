#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>

// Button faces for tests, in the stored format: 46 x 45, background of one
// colour (its bottom-left pixel), a rectangular key body x 6-39, y 11-34.
inline constexpr int kFaceWidth = 46;
inline constexpr int kFaceHeight = 45;
inline constexpr QPoint kBodyProbe(8, 13); // inside the body, clear of any caption

QImage MakeFace(QRgb Body, QRgb Background = qRgb(255, 255, 255));

// Face as a bare 24-bit bottom-up DIB: 40-byte info header, rows padded to 4 bytes.
QByteArray ToDib(const QImage &Face);
