#pragma once

#include "pad_keys.h"

#include <QAbstractButton>

// One key of the pad: an accessible push button named as the TV's remote
// names it, drawn from vectors. It emits pressed() at the press and
// released() at the release; the pad sends and repeats on those.
class PadButton final : public QAbstractButton {
    Q_OBJECT
public:
    PadButton(const PadKeyInfo &key, QWidget *parent = nullptr);

    PadKey key() const { return m_key.key; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PadKeyInfo &m_key;
};
