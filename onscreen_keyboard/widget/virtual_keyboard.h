#pragma once

#include "keyboard_model.h"
#include "keyboard_types.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// The faces a button is drawn from, one per state, at 1x: a background of
// one colour (the bottom-left pixel's, drawn transparent) around the key.
struct KeyFaces {
    QImage normal;
    QImage hover;
    QImage down;
};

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
    // Draws the faces built into the program, each also drawn for a device
    // pixel ratio of 2.
    explicit VirtualKeyboard(QWidget *parent = nullptr);
    // Draws the given faces instead; for a ratio of 2 they are enlarged
    // pixel for pixel.
    explicit VirtualKeyboard(const KeyFaces &faces, QWidget *parent = nullptr);

    // The typed text (UTF-8). Writing it has no other effect: no repaint, no signal.
    const std::string &buffer() const { return m_model.buffer(); }
    void setBuffer(std::string text) { m_model.setBuffer(std::move(text)); }

    QSize sizeHint() const override;

    // Read-only views for tests, tools and benchmarks. buttonRect is empty
    // for a button not placed (none is before the first composition);
    // buttonImage draws the image if it is not drawn yet, at the control's
    // current resolution.
    KeyRect buttonRect(KeyboardButton button) const;
    const QImage &buttonImage(KeyboardButton button, KeyState state) const;
    // The captions' face; loaded when the first caption is drawn, which is
    // after the window has appeared.
    const QFont &captionFont() const;
    const QImage &keyboardImage() const { return m_image; }
    // 1 or 2: how many image pixels make one logical pixel on this screen.
    int imageScale() const;

    bool isShifted() const { return m_model.isShifted(); }
    // Clicks button as the pointer would: pressed and released at its centre.
    void clickButton(KeyboardButton button);
    // Calls visit(button) for each placed button, row by row.
    template <typename Fn> void forEachPlacedButton(Fn &&visit) const
    {
        m_model.forEachPlaced([&](KeyboardButton button, const KeyCell &) { visit(button); });
    }

    // The placed button at point, or Reserved between buttons.
    KeyboardButton buttonAt(QPoint point) const;

    // How long a key pressed on the PC's keyboard shows its pressed face.
    static constexpr int KeyFlashMs = 150;

Q_SIGNALS:
    // Emitted synchronously on every press of a button, after the press has
    // changed the buffer; the pressed face is drawn once the receivers return.
    void buttonPressed(KeyboardButton button);
    // The button pressed by the pointer, or by a key of the PC's keyboard
    // (arrows, volume keys...), is let go: at the pointer's release, wherever
    // it is, at the PC key's release, or as the keyboard loses the focus.
    // Holders repeat on it; the PC keyboard's own repeats are no presses.
    void buttonReleased(KeyboardButton button);
    // The PC's keyboard typed into the buffer or deleted from it.
    void bufferEdited();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    using ButtonImages = std::array<QImage, KeyStateCount>;
    using FaceSet = std::array<QImage, KeyStateCount>;

    VirtualKeyboard(const KeyFaces &faces, const std::array<QString, KeyStateCount> &doublePaths,
        QWidget *parent);
    const QImage &faceFor(KeyState state) const;
    void compose();
    void pressAt(KeyPoint point);
    void releaseAt(KeyPoint point);
    void refresh();
    void releasePointerButton();
    void releaseHeldKeys();
    void flash(KeyboardButton button);
    void endFlash();

    KeyboardModel m_model;
    FaceSet m_faces; // 1x
    // 2x, made when first needed: the resources' own drawing of a default
    // face (its path held until then), or the 1x face enlarged.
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
    KeyboardButton m_pointerButton = KeyboardButton::Reserved; // held by the pointer
    std::map<int, KeyboardButton> m_keysDown; // Qt keys held on the PC's keyboard
};
