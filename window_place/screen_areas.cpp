/*
 * Collects the available geometry of each screen, in the order QGuiApplication lists the screens.
 */
#include "screen_areas.h"

#include <QGuiApplication>
#include <QScreen>

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
