#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat picture button: no frame until the pointer is over it, the picture
// centred and cut off at the button's edges, one colour of it transparent.
class PictureButton final : public QAbstractButton {
    Q_OBJECT

public:
    PictureButton(const QString &imagePath, QWidget *parent);

    QSize sizeHint() const override { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
};
