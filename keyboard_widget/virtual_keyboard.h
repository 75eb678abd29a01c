#pragma once

#include "keyboard_model.h"
#include "keyboard_types.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// The on-screen keyboard control. It owns the model and paints a cached image
// of the whole keyboard, recomposed after every handled pointer message; the
// control sizes itself to its buttons on each composition.
//
// Button images are drawn when first needed, at the resolution of the screen
// the control is on (twice as many pixels on a screen with a device pixel
// ratio of 2), so nothing is drawn before the window first paints.
class VirtualKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit VirtualKeyboard(QWidget *parent = nullptr);

    // The typed text (UTF-8). Writing it has no other effect: no repaint, no signal.
    const std::string &buffer() const { return m_model.buffer(); }
    void setBuffer(std::string text) { m_model.setBuffer(std::move(text)); }

    // Button faces (1x). A writer takes a copy and redraws the button images;
    // the new look shows at the next paint. Writing the face already held does
    // nothing. For a ratio of 2 a written face is enlarged pixel for pixel.
    const QImage &normalFace() const { return m_faces[indexOf(KeyState::Normal)]; }
    const QImage &hoverFace() const { return m_faces[indexOf(KeyState::Hover)]; }
    const QImage &downFace() const { return m_faces[indexOf(KeyState::Down)]; }
    void setNormalFace(const QImage &face) { setFace(KeyState::Normal, face); }
    void setHoverFace(const QImage &face) { setFace(KeyState::Hover, face); }
    void setDownFace(const QImage &face) { setFace(KeyState::Down, face); }

    QSize sizeHint() const override;

    // Read-only views for tests and benchmarks. buttonImage draws the image
    // if it is not drawn yet, at the control's current resolution.
    const KeyboardModel &model() const { return m_model; }
    KeyRect buttonRect(KeyboardButton button) const;
    const QImage &buttonImage(KeyboardButton button, KeyState state) const;
    // The captions' face; loaded when the first caption is drawn, which is
    // after the window has appeared.
    const QFont &captionFont() const;
    const QImage &keyboardImage() const { return m_image; }
    bool isDirty() const { return m_dirty; }
    // 1 or 2: how many image pixels make one logical pixel on this screen.
    int imageScale() const;

    // How long a key pressed on the PC's keyboard shows its pressed face.
    static constexpr int KeyFlashMs = 150;

Q_SIGNALS:
    // Emitted synchronously on every press of a button, after the press has
    // changed the buffer; the pressed face is drawn once the receivers return.
    void buttonPressed(KeyboardButton button);
    // The PC's keyboard typed into the buffer or deleted from it.
    void bufferEdited();
    // Raised by the close key, which this layout does not place.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    using ButtonImages = std::array<QImage, KeyStateCount>;
    using FaceSet = std::array<QImage, KeyStateCount>;

    void setFace(KeyState state, const QImage &face);
    void dropButtonImages();
    const QImage &faceFor(KeyState state) const;
    void compose();
    void refresh();
    void flash(KeyboardButton button);
    void endFlash();

    KeyboardModel m_model;
    FaceSet m_faces; // 1x, as written
    // 2x, made when first needed: the resources' own drawing of a default
    // face (its path held until then), or the written 1x face enlarged.
    mutable FaceSet m_doubleFaces;
    std::array<QString, KeyStateCount> m_doubleFacePaths;
    mutable std::array<ButtonImages, ButtonCount> m_buttonImages;
    mutable int m_builtScale = 0; // the scale m_buttonImages are drawn at
    // The caption each button's images show: Shift changes only some.
    mutable std::array<std::string_view, ButtonCount> m_builtCaptions;
    mutable std::optional<QFont> m_captionFont;
    QImage m_image;
    bool m_dirty = false;
    QTimer m_flashTimer;
    KeyboardButton m_flashed = KeyboardButton::Reserved;
};
