#pragma once

#include <QFont>

// The keyboard's caption face: bold Liberation Sans, 10 points, carried in
// the program so that every key is as wide on every machine, whatever fonts
// it has. Registered with the font database on the first call.
QFont keyboardCaptionFont();

// Text widths and image resolutions are taken at this many dots per inch,
// not at the screen's: a key's width must not depend on the desktop's
// font settings.
inline constexpr int CaptionDotsPerMetre = 3780; // 96 dpi: 96 / 0.0254, rounded
