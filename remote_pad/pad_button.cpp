#include "pad_button.h"

#include "pad_key_look.h"
#include "pad_shortcuts.h"

#include <QPainter>

namespace {

// A grid column and a key row, in device-independent pixels.
constexpr int ColumnWidth = 18;
constexpr int KeyHeight = 34;

QString latin1(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

QString toolTipFor(const PadKeyInfo &key)
{
    // Worded as the on-screen keyboard's tooltips: "Menu: sends KEY_MENU (Ctrl+M)".
    QString tip = QStringLiteral("%1: sends %2").arg(latin1(key.name), latin1(key.code));
    if (const std::string_view shortcut = padShortcutText(key.key); !shortcut.empty())
        tip += QStringLiteral(" (%1)").arg(latin1(shortcut));
    return tip;
}

} // namespace

PadButton::PadButton(const PadKeyInfo &key, QWidget *parent)
    : QAbstractButton(parent)
    , m_key(key)
{
    setAccessibleName(latin1(key.name));
    setToolTip(toolTipFor(key));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover); // repaint on entering and leaving
    setCursor(Qt::PointingHandCursor);
}

QSize PadButton::sizeHint() const
{
    return {ColumnWidth * m_key.columnSpan, KeyHeight};
}

QSize PadButton::minimumSizeHint() const
{
    return sizeHint();
}

void PadButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPadKey(painter, rect(), m_key, palette(), font(), {underMouse(), isDown(), hasFocus()});
}
