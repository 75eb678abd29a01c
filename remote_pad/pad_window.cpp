#include "pad_window.h"

#include "remote_pad.h"
#include "repeat_clock.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int Gap = 8; // between the main window's frame and the pad's

// The window's top left corner moved so that as much of it as fits lies
// on the desktop, its top left corner first.
QPoint keptOnDesktop(QPoint at, QSize size, const QRect &desktop)
{
    const int right = std::max(desktop.left(), desktop.right() + 1 - size.width());
    const int bottom = std::max(desktop.top(), desktop.bottom() + 1 - size.height());
    return {std::clamp(at.x(), desktop.left(), right), std::clamp(at.y(), desktop.top(), bottom)};
}

} // namespace

PadWindow::PadWindow(
    KeySink &sink, std::unique_ptr<RepeatClock> clock, QAction *toggle, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool)
    , m_toggle(toggle)
{
    setObjectName(u"padWindow"_s);
    setWindowTitle(u"Remote"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pad = new RemotePad(sink, std::move(clock), this);
    pad->setObjectName(u"remotePad"_s);
    layout->addWidget(pad);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    addAction(toggle); // its shortcut works while the pad has the focus
}

void PadWindow::placeBeside(const QWidget &mainWindow)
{
    const QRect beside = mainWindow.frameGeometry();
    const QRect desktop = mainWindow.screen()->availableGeometry();
    const QSize size = sizeHint();
    // Right, left, below, above; on a desktop too small for all of them, the
    // first, pulled onto it.
    const QPoint places[] = {
        {beside.right() + 1 + Gap, beside.top()},
        {beside.left() - Gap - size.width(), beside.top()},
        {beside.left(), beside.bottom() + 1 + Gap},
        {beside.left(), beside.top() - Gap - size.height()},
    };
    for (const QPoint &at : places) {
        if (desktop.contains(QRect(at, size))) {
            move(at);
            return;
        }
    }
    move(keptOnDesktop(places[0], size, desktop));
}

void PadWindow::placeAt(QPoint position)
{
    const QScreen *onScreen = QGuiApplication::screenAt(position);
    const QRect desktop = (onScreen ? onScreen : screen())->availableGeometry();
    move(keptOnDesktop(position, sizeHint(), desktop));
}

// The title bar's close button hides the pad as "Remote…" would. The
// application closes it too as it quits, after the main window: that is no
// choice of the user's, and the pad shows again at the next start.
void PadWindow::closeEvent(QCloseEvent *event)
{
    if (!event->spontaneous())
        return;
    event->ignore();
    if (m_toggle->isChecked())
        m_toggle->trigger();
}

void PadWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(m_toggle);
    menu.exec(event->globalPos());
}
