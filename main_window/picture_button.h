#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat picture button: no frame until the pointer is over it or it has the
// focus, the picture centred and cut off at the button's edges, one colour of
// it transparent. Tab reaches it and Space presses it.
class PictureButton final : public QAbstractButton {
    Q_OBJECT

public:
    // imagePath names the 1x picture; its 2x twin (see doubleResolutionPath)
    // is shown on screens with a device pixel ratio above 1.
    PictureButton(const QString &imagePath, QWidget *parent);

    QSize sizeHint() const override { return picture(1).size(); }
    // The picture this button shows at its current device pixel ratio.
    const QPixmap &currentPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Decoded when first shown, and only at the ratio the screen asks for.
    const QPixmap &picture(int scale) const;

    QString m_imagePath;
    mutable QPixmap m_picture;
    mutable QPixmap m_doublePicture;
};
