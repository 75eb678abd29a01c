#pragma once

#include <QImage>

namespace telequill::images {

// Window icon: an orange lattice mast sending blue radio waves to both
// sides, on a transparent background. Detail drops with the size: 16 px
// is laid out pixel by pixel, 32 and 48 px have fewer struts and no outline.
QImage drawMastIcon(int size);

} // namespace telequill::images
