/*
 * Paints a test button face: one background colour with a solid rectangular body of another.
 */
#include "test_faces.h"

QImage makeFace(QRgb body, QRgb background)
{
    QImage face(FaceWidth, FaceHeight, QImage::Format_RGB32);
    face.fill(background);
    for (int y = 11; y <= 34; ++y)
        for (int x = 6; x <= 39; ++x)
            face.setPixel(x, y, body);
    return face;
}
