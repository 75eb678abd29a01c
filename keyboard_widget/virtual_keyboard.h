#pragma once

#include "keyboard_model.h"
#include "keyboard_types.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <string>
#include <utility>

class QMouseEvent;
class QPaintEvent;

// The on-screen keyboard control. It owns the model and paints a cached image
// of the whole keyboard, recomposed after every handled pointer message; the
// control sizes itself to its buttons on each composition.
class VirtualKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit VirtualKeyboard(QWidget *parent = nullptr);

    // The typed text (8-bit). Writing it has no other effect: no repaint, no signal.
    const std::string &buffer() const { return m_model.buffer(); }
    void setBuffer(std::string text) { m_model.setBuffer(std::move(text)); }

    // Button faces. A writer takes a copy and rebuilds the button images; the
    // new look shows at the next paint. Writing the face already held does nothing.
    const QImage &normalFace() const { return m_normalFace; }
    const QImage &hoverFace() const { return m_hoverFace; }
    const QImage &downFace() const { return m_downFace; }
    void setNormalFace(const QImage &face);
    void setHoverFace(const QImage &face);
    void setDownFace(const QImage &face);

    QSize sizeHint() const override;

    // Read-only views for tests and benchmarks.
    const KeyboardModel &model() const { return m_model; }
    KeyRect buttonRect(KeyboardButton button) const;
    const QImage &buttonImage(KeyboardButton button, KeyState state) const;
    const QImage &keyboardImage() const { return m_image; }
    bool isDirty() const { return m_dirty; }

Q_SIGNALS:
    // Emitted synchronously on every press of a button, after the press has
    // changed the buffer; the pressed face is drawn once the receivers return.
    void buttonPressed(KeyboardButton button);
    // Raised by the close key, which this layout does not place.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    using ButtonImages = std::array<QImage, KeyStateCount>;

    void setFace(QImage &held, const QImage &face);
    void buildButtonImages();
    void compose();
    void refresh();

    KeyboardModel m_model;
    QImage m_normalFace;
    QImage m_hoverFace;
    QImage m_downFace;
    std::array<ButtonImages, ButtonCount> m_buttonImages;
    QImage m_image;
    bool m_dirty = false;
};
