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
class TSVirtualKeyboard : public QWidget {
    Q_OBJECT

public:
    explicit TSVirtualKeyboard(QWidget *Parent = nullptr);

    // The typed text (8-bit). Writing it has no other effect: no repaint, no signal.
    const std::string &Buffer() const { return FModel.Buffer(); }
    void SetBuffer(std::string Value) { FModel.SetBuffer(std::move(Value)); }

    // Button faces. A writer takes a copy and rebuilds the button images; the
    // new look shows at the next paint. Writing the face already held does nothing.
    const QImage &ButtonNormal() const { return FButtonNormal; }
    const QImage &ButtonHover() const { return FButtonHover; }
    const QImage &ButtonDown() const { return FButtonDown; }
    void SetButtonNormal(const QImage &Value);
    void SetButtonHover(const QImage &Value);
    void SetButtonDown(const QImage &Value);

    QSize sizeHint() const override;

    // Read-only views for tests and benchmarks.
    const TVKModel &Model() const { return FModel; }
    TVKRect ButtonRect(TVKButton Button) const;
    const QImage &ButtonImage(TVKButton Button, TVKKeyState State) const;
    const QImage &KeyboardImage() const { return FImage; }
    bool IsDirty() const { return FDirty; }

Q_SIGNALS:
    // Emitted synchronously on every press of a button, after the press has
    // changed Buffer; the pressed face is drawn once the receivers return.
    void OnButtonDown(TVKButton Button);
    // Raised by the close key, which this layout does not place.
    void OnUserDone();

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;

private:
    using TButtonImages = std::array<QImage, kVKStateCount>;

    void SetFace(QImage &Face, const QImage &Value);
    void BuildButtonImages();
    void Compose();
    void Refresh();

    TVKModel FModel;
    QImage FButtonNormal;
    QImage FButtonHover;
    QImage FButtonDown;
    std::array<TButtonImages, kVKButtonCount> FButtonImages;
    QImage FImage;
    bool FDirty = false;
};
