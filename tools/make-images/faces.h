#pragma once

#include <QImage>

namespace telequill::images {

// The keyboard's button faces, 46 x 45 on white. Both keep every row of the
// key one colour across from x = 15 to x = 29, so that stretch can be
// repeated sideways to make a wider key, and leave column 45 white.
QImage drawKeyNormal(); // dark-blue key in a soft grey rim
QImage drawKeyHover();  // lighter blue key, no rim

} // namespace telequill::images
