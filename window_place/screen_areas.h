#pragma once

#include <QList>
#include <QRect>

// The part of each screen that windows may use (without the desktop's
// panels), in desktop pixels, as the rules of screen_fit.h take them.
QList<QRect> screenAreas();
