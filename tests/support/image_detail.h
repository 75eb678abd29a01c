#pragma once

#include <QImage>
#include <QRect>

// Aligned 2 x 2 blocks within the area whose four pixels differ: detail
// finer than a 1x pixel, which an image drawn at 1x and enlarged never has.
inline int finerThanOnePixel(const QImage &image, QRect area)
{
    area &= image.rect();
    int blocks = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            blocks += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p
                || image.pixel(x + 1, y + 1) != p;
        }
    return blocks;
}

inline int finerThanOnePixel(const QImage &image)
{
    return finerThanOnePixel(image, image.rect());
}
