#include "virtual_keyboard.h"

#include "button_image.h"
#include "dib_face.h"
#include "resource_paths.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize DefaultSize(845, 305);

QString captionText(std::string_view caption)
{
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

// The pixel under the pointer; positions can be fractional on scaled screens.
KeyPoint pixelAt(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return {
        static_cast<std::int32_t>(std::floor(p.x())), static_cast<std::int32_t>(std::floor(p.y()))};
}

} // namespace

VirtualKeyboard::VirtualKeyboard(QWidget *parent)
    : QWidget(parent)
    , m_normalFace(loadDibResource(telequill::resources::NormalFace))
    , m_hoverFace(loadDibResource(telequill::resources::HoverFace))
    , m_downFace(loadDibResource(telequill::resources::DownFace))
{
    setFont(QFont(u"Arial"_s, 10, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Every paint covers the control with the whole keyboard image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DefaultSize);

    m_model.setOnButtonPressed([this](KeyboardButton button) { Q_EMIT buttonPressed(button); });
    m_model.setOnCloseRequested([this] { Q_EMIT closeRequested(); });
    m_model.setOnShiftChanged([this] { buildButtonImages(); });

    buildButtonImages();
    m_dirty = true;
}

void VirtualKeyboard::setNormalFace(const QImage &face)
{
    setFace(m_normalFace, face);
}
void VirtualKeyboard::setHoverFace(const QImage &face)
{
    setFace(m_hoverFace, face);
}
void VirtualKeyboard::setDownFace(const QImage &face)
{
    setFace(m_downFace, face);
}

void VirtualKeyboard::setFace(QImage &held, const QImage &face)
{
    if (face.cacheKey() == held.cacheKey())
        return;
    held = face; // implicitly shared: later changes to face detach from it
    buildButtonImages();
    m_dirty = true;
}

QSize VirtualKeyboard::sizeHint() const
{
    if (m_model.keyboardWidth() == 0)
        return DefaultSize;
    return {m_model.keyboardWidth(), m_model.keyboardHeight()};
}

KeyRect VirtualKeyboard::buttonRect(KeyboardButton button) const
{
    const KeyCell *cell = m_model.cellOf(button);
    return cell ? cell->rect : KeyRect {};
}

const QImage &VirtualKeyboard::buttonImage(KeyboardButton button, KeyState state) const
{
    return m_buttonImages[indexOf(button)][indexOf(state)];
}

// Caption rendering happens only here: at start, on shift and on face writes.
void VirtualKeyboard::buildButtonImages()
{
    m_model.forEachPlaced([this](KeyboardButton button, const KeyCell &) {
        const QString caption = captionText(m_model.caption(button));
        ButtonImages &images = m_buttonImages[indexOf(button)];
        images[indexOf(KeyState::Normal)] = buildButtonImage(m_normalFace, caption, font());
        images[indexOf(KeyState::Hover)] = buildButtonImage(m_hoverFace, caption, font());
        images[indexOf(KeyState::Down)] = buildButtonImage(m_downFace, caption, font());
    });
}

// Places the buttons and draws each in its state over the button colour; the
// images' transparent pixels let that colour show through.
void VirtualKeyboard::compose()
{
    m_model.place([this](KeyboardButton button, KeyState state) {
        const QImage &image = buttonImage(button, state);
        return KeySize {image.width(), image.height()};
    });
    QImage composed(size(), QImage::Format_RGB32);
    if (!composed.isNull()) {
        composed.fill(palette().color(QPalette::Button));
        QPainter painter(&composed);
        m_model.forEachPlaced([&](KeyboardButton button, const KeyCell &cell) {
            painter.drawImage(cell.rect.left, cell.rect.top, buttonImage(button, cell.state));
        });
    }
    m_image = composed;
    resize(m_model.keyboardWidth(), m_model.keyboardHeight());
    m_dirty = false;
}

// After each handled pointer message: compose now and show it at once, so a
// press is drawn as soon as the buttonPressed receivers return.
void VirtualKeyboard::refresh()
{
    m_dirty = true;
    compose();
    repaint();
}

void VirtualKeyboard::paintEvent(QPaintEvent *)
{
    if (m_dirty)
        compose();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void VirtualKeyboard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_model.pointerDown(pixelAt(event));
    refresh();
}

void VirtualKeyboard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_model.pointerUp(pixelAt(event));
    refresh();
}

// Qt grabs the mouse for the widget while a button is held; with the left
// button down a move changes nothing, so dragging over other keys does nothing.
void VirtualKeyboard::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        return;
    m_model.pointerMove(pixelAt(event));
    refresh();
}

// QWidget's default turns the second press of a double click into another
// press, which would type the key twice; here it is no press at all.
void VirtualKeyboard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
}
