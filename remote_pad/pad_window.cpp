#include "pad_window.h"

#include "remote_pad.h"
#include "repeat_clock.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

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
