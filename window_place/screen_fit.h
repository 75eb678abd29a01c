#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where windows' frames go on the desktop: plain rules over rectangles in
// desktop pixels, the screens given as the areas windows may use.

// Where a frame of `size` kept at `topLeft` goes today: there, as long as
// enough of its top edge (its title bar) lies on one of the screens to take
// hold of it; otherwise, as after a monitor was unplugged, onto the screen
// nearest to it, as much of it as fits, its top left corner first. Nothing
// moves without screens.
QPoint placeOnScreens(QPoint topLeft, QSize size, const QList<QRect> &screens);

// Where a window of `size` goes when it first shows beside `window` (a
// frame) on `screen`, and where `window` goes then.
struct BesidePlaces {
    QPoint window; // where it was, unless it moves to make room
    QPoint beside;
    friend bool operator==(const BesidePlaces &, const BesidePlaces &) = default;
};
// Right of the window, else left of it, below, above: the first side with
// room, never covering it. Without room on any side the window moves along
// the screen to make room on the side that has the most; only a screen too
// small for both side by side leaves the new one over the window.
BesidePlaces placeBeside(const QRect &window, QSize size, const QRect &screen);
