/*
 * Draws a flat picture button from an image file, one colour made transparent. A frame appears
 * only while the pointer is over it or it is pressed, sunken when pressed, and the picture then
 * shifts one pixel. Hover tracking and repaints on enter and leave keep the frame in step with the
 * pointer.
 */
#include "picture_button.h"

#include "button_image.h"

#include <QPainter>
#include <qdrawutil.h>

PictureButton::PictureButton(const QString &imagePath, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(QPixmap::fromImage(withTransparentColour(QImage(imagePath))))
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    if (underMouse() || isDown())
        qDrawShadePanel(&painter, area, palette(), isDown(), 1);
    painter.setClipRect(area);
    // Centred: a 50-pixel picture in a 60-pixel button starts at x 5; a larger picture gets a
    // negative offset and the clip cuts its edges.
    const QPoint topLeft((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    painter.drawPixmap(topLeft + (isDown() ? QPoint(1, 1) : QPoint()), m_picture);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void PictureButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
