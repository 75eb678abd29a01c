#pragma once

#include <QImage>

namespace telequill::images {

// The keyboard's button faces, 46 x 45 on white. Both keep every row of the
// key one colour across from x = 15 to x = 29, so that stretch can be
// repeated sideways to make a wider key, and leave column 45 white.
// scale 2 draws the same face at twice the resolution (92 x 90), for
// screens with a device pixel ratio of 2.
QImage drawKeyNormal(int scale = 1); // dark-blue key in a soft grey rim
QImage drawKeyHover(int scale = 1); // lighter blue key, no rim

} // namespace telequill::images
