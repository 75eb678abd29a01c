#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

// Puts a top-level window's frame's top left corner at `place`, exactly,
// under any window manager or none; or, where no screen shows it there any
// more, as placeOnScreens() brings it back. The window is placed by its client
// area, which X11 window managers leave exactly where it is asked for;
// placed by its frame, Qt and the window manager may each add the title
// bar, and the window crept up or down by one title bar at every start.
// Before the window first shows its frame is not known: the client area
// goes where `margins` (those of a window already framed, else none) put
// it, and as the window shows it moves again by whatever they missed.
void placeFrame(QWidget &window, QPoint place, QMargins margins = {});

// Where its frame's top left corner is: the client area less the frame's
// margins as the window manager tells them now (QWidget::pos() may still
// hold margins from before the window was framed).
QPoint framePlace(const QWidget &window);

// What the window manager draws around a window that shows.
QMargins frameMargins(const QWidget &window);
