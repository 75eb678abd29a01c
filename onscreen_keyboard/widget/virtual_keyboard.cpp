#include "virtual_keyboard.h"

#include "button_image.h"
#include "caption_font.h"
#include "image_loading.h"
#include "keyboard_accessible.h"
#include "physical_keys.h"
#include "resource_paths.h"
#include "tv_key_shortcuts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <utility>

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

// A face for a ratio of 2: its own drawing when the resources have one, else
// the 1x face enlarged pixel for pixel, which keeps its transparent colour exact.
QImage doubleFace(const QImage &face, const QImage &drawn = {})
{
    QImage result = drawn.size() == face.size() * 2
        ? drawn
        : face.scaled(face.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    result.setDevicePixelRatio(2);
    return result;
}

namespace res = telequill::resources;

// The faces built into the program, by state.
const std::array<QString, KeyStateCount> DefaultFacePaths
    = {res::NormalFace, res::HoverFace, res::DownFace};

KeyFaces defaultFaces()
{
    return {loadDibResource(DefaultFacePaths[indexOf(KeyState::Normal)]),
        loadDibResource(DefaultFacePaths[indexOf(KeyState::Hover)]),
        loadDibResource(DefaultFacePaths[indexOf(KeyState::Down)])};
}

std::array<QString, KeyStateCount> defaultDoubleFacePaths()
{
    std::array<QString, KeyStateCount> paths;
    for (std::size_t state = 0; state < KeyStateCount; ++state)
        paths[state] = res::doubleResolutionPath(DefaultFacePaths[state]);
    return paths;
}

} // namespace

VirtualKeyboard::VirtualKeyboard(QWidget *parent)
    : VirtualKeyboard(defaultFaces(), defaultDoubleFacePaths(), parent)
{
}

VirtualKeyboard::VirtualKeyboard(const KeyFaces &faces, QWidget *parent)
    : VirtualKeyboard(faces, {}, parent)
{
}

VirtualKeyboard::VirtualKeyboard(
    const KeyFaces &faces, const std::array<QString, KeyStateCount> &doublePaths, QWidget *parent)
    : QWidget(parent)
    , m_faces {faces.normal, faces.hover, faces.down}
    , m_doubleFacePaths(doublePaths)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Every paint covers the control with the whole keyboard image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DefaultSize);

    m_model.setOnButtonPressed([this](KeyboardButton button) {
        if (button == KeyboardButton::Shift)
            KeyboardAccessible::notifyShiftToggled(this);
        Q_EMIT buttonPressed(button);
    });
    KeyboardAccessible::installFactory();
    setAccessibleName(u"On-screen keyboard"_s);

    m_flashTimer.setSingleShot(true);
    m_flashTimer.setInterval(KeyFlashMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &VirtualKeyboard::endFlash);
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
    return m_model.rectOf(button);
}

int VirtualKeyboard::imageScale() const
{
    return devicePixelRatioF() > 1.0 ? 2 : 1;
}

const QImage &VirtualKeyboard::faceFor(KeyState state) const
{
    const std::size_t i = indexOf(state);
    if (imageScale() == 1)
        return m_faces[i];
    if (m_doubleFaces[i].isNull()) {
        const QString &path = m_doubleFacePaths[i];
        m_doubleFaces[i]
            = doubleFace(m_faces[i], path.isEmpty() ? QImage() : loadDibResource(path));
    }
    return m_doubleFaces[i];
}

// Caption rendering happens only here, for images not drawn yet: at the first
// paint, for the keys a shift press recaptions, and on a change of
// resolution.
const QImage &VirtualKeyboard::buttonImage(KeyboardButton button, KeyState state) const
{
    if (m_builtScale != imageScale()) {
        m_buttonImages = {};
        m_builtScale = imageScale();
    }
    ButtonImages &images = m_buttonImages[indexOf(button)];
    const std::string_view caption = m_model.caption(button);
    if (m_builtCaptions[indexOf(button)] != caption) {
        images = {};
        m_builtCaptions[indexOf(button)] = caption;
    }
    QImage &image = images[indexOf(state)];
    if (image.isNull())
        image = buildButtonImage(faceFor(state), captionText(caption), captionFont());
    return image;
}

const QFont &VirtualKeyboard::captionFont() const
{
    if (!m_captionFont)
        m_captionFont = keyboardCaptionFont();
    return *m_captionFont;
}

KeyboardButton VirtualKeyboard::buttonAt(QPoint point) const
{
    KeyboardButton found = KeyboardButton::Reserved;
    m_model.forEachPlaced([&](KeyboardButton button, const KeyCell &cell) {
        if (cell.rect.contains({point.x(), point.y()}))
            found = button;
    });
    return found;
}

// Each TV key tells its name, its code and the PC's key that sends it.
bool VirtualKeyboard::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const KeyboardButton button = buttonAt(help->pos());
    const QString tip = tvKeyToolTip(button);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const KeyRect r = buttonRect(button);
    QToolTip::showText(
        help->globalPos(), tip, this, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    return true;
}

// Places the buttons and draws each in its state over the button colour; the
// images' transparent pixels let that colour show through.
void VirtualKeyboard::compose()
{
    m_model.place([this](KeyboardButton button, KeyState state) {
        const QSize size = buttonImage(button, state).deviceIndependentSize().toSize();
        return KeySize {size.width(), size.height()};
    });
    const int scale = imageScale();
    QImage composed(size() * scale, QImage::Format_RGB32);
    composed.setDevicePixelRatio(scale);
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
    if (m_dirty || m_image.devicePixelRatio() != imageScale())
        compose();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    // Without a mouse the user must see where the keys go: a dotted frame in
    // the margin, clear of every button.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void VirtualKeyboard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt(pixelAt(event));
}

void VirtualKeyboard::pressAt(KeyPoint point)
{
    m_flashTimer.stop();
    m_flashed = KeyboardButton::Reserved;
    releasePointerButton();
    m_pointerButton = buttonAt({point.x, point.y});
    m_model.pointerDown(point);
    refresh();
}

void VirtualKeyboard::releasePointerButton()
{
    if (const KeyboardButton button = std::exchange(m_pointerButton, KeyboardButton::Reserved);
        button != KeyboardButton::Reserved)
        Q_EMIT buttonReleased(button);
}

void VirtualKeyboard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    releaseAt(pixelAt(event));
}

void VirtualKeyboard::releaseAt(KeyPoint point)
{
    m_model.pointerUp(point);
    refresh();
    releasePointerButton();
}

// A screen reader's press: the same steps as a click, wherever the pointer
// is. Keys are placed by the first composition; before it, place them.
void VirtualKeyboard::clickButton(KeyboardButton button)
{
    if (m_model.rectOf(button) == KeyRect {})
        compose();
    const KeyRect r = m_model.rectOf(button);
    if (r == KeyRect {})
        return; // not a placed key
    const KeyPoint centre {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    pressAt(centre);
    releaseAt(centre);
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

// Qt sends it when the pointer leaves the control, also straight out of the
// window; no move follows that would clear the hover.
void VirtualKeyboard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_model.pointerLeave();
    refresh();
}

// Qt reports the second press of a quick double click as a double click
// instead of a press; it is a press like any other, so "ll" types two l.
void VirtualKeyboard::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void VirtualKeyboard::keyPressEvent(QKeyEvent *event)
{
    using Kind = PhysicalKeyAction::Kind;
    const PhysicalKeyAction action
        = physicalKeyAction(event->key(), event->modifiers(), event->text());
    switch (action.kind) {
    case Kind::None:
        return QWidget::keyPressEvent(event);
    case Kind::PressKey:
        // A key already down repeats by its holder's rule, not the desktop's.
        if (event->isAutoRepeat() || m_keysDown.contains(event->key()))
            return;
        m_keysDown[event->key()] = action.button;
        flash(action.button);
        m_model.pressKey(action.button);
        break;
    case Kind::Type:
        m_model.appendText(action.text.toStdString());
        m_model.showPressed(action.button);
        flash(action.button);
        Q_EMIT bufferEdited();
        break;
    case Kind::DeleteLast:
        m_model.deleteLastCharacter();
        Q_EMIT bufferEdited();
        break;
    }
    refresh();
}

void VirtualKeyboard::keyReleaseEvent(QKeyEvent *event)
{
    const auto down = m_keysDown.find(event->key());
    if (event->isAutoRepeat() || down == m_keysDown.end())
        return QWidget::keyReleaseEvent(event);
    const KeyboardButton button = down->second;
    m_keysDown.erase(down);
    Q_EMIT buttonReleased(button);
}

// A key whose release goes elsewhere once the focus has moved.
void VirtualKeyboard::releaseHeldKeys()
{
    const std::map<int, KeyboardButton> held = std::exchange(m_keysDown, {});
    for (const auto &[key, button] : held)
        Q_EMIT buttonReleased(button);
}

void VirtualKeyboard::flash(KeyboardButton button)
{
    if (m_flashed != button)
        m_model.showReleased(m_flashed);
    m_flashed = button;
    m_flashTimer.start();
}

void VirtualKeyboard::endFlash()
{
    m_model.showReleased(m_flashed);
    m_flashed = KeyboardButton::Reserved;
    refresh();
}

void VirtualKeyboard::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void VirtualKeyboard::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    releaseHeldKeys();
    update();
}
