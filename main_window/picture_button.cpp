/*
 * Draws a flat button from a picture file. The 1x and 2x pictures are loaded on first request and
 * cached in mutable members. paintEvent picks one by the device pixel ratio, centres it, and adds
 * a shade panel and a focus frame as hover, press or focus require. Enter and leave only repaint,
 * because hovering changes the frame.
 */
#include "picture_button.h"

#include "image_loading.h"
#include "resource_paths.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

QPixmap loadPicture(const QString &path, qreal ratio)
{
    // A missing or unreadable file gives a null pixmap, so picture() tries to load it again on
    // every call.
    const QImage image = loadImageFile(path, "BMP");
    if (image.isNull())
        return {};
    QPixmap picture = QPixmap::fromImage(withTransparentColour(image));
    // With the ratio set, deviceIndependentSize reports a 2x picture at its 1x size.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

PictureButton::PictureButton(const QString &imagePath, QWidget *parent)
    : QAbstractButton(parent)
    , m_imagePath(imagePath)
{
    setCursor(Qt::ArrowCursor);
    // Tab, not a click, moves the focus: a click should leave it where the
    // user was typing.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

const QPixmap &PictureButton::currentPicture() const
{
    // Falls back to the 1x picture when the 2x one cannot be loaded.
    if (devicePixelRatioF() > 1.0 && !picture(2).isNull())
        return picture(2);
    return picture(1);
}

const QPixmap &PictureButton::picture(int scale) const
{
    QPixmap &held = scale == 2 ? m_doublePicture : m_picture;
    if (held.isNull()) {
        const QString path
            = scale == 2 ? telequill::resources::doubleResolutionPath(m_imagePath) : m_imagePath;
        held = loadPicture(path, scale);
    }
    return held;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    if (underMouse() || isDown() || hasFocus())
        qDrawShadePanel(&painter, area, palette(), isDown(), 1);
    painter.setClipRect(area);
    const QPixmap &picture = currentPicture();
    const QSize size = picture.deviceIndependentSize().toSize();
    // Centred by integer halves: a 40-pixel picture in a 45-pixel button starts at x = 2. A larger
    // picture gets a negative offset and is cut off by the clip.
    const QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(topLeft + (isDown() ? QPoint(1, 1) : QPoint()), picture);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = area.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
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
