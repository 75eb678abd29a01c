/*
 * Builds the sending chain from one settings path and passes the window's packet calls on to the
 * sender.
 */
#include "tv_sending.h"

#include "main_window.h"
#include "target_plan.h"

#include <QApplication>

// Members are initialised in declaration order: m_targets needs m_settings, and the sender's
// lambda asks m_targets for the current target at each call, so a settings change reaches the next
// packet.
TvSending::TvSending(const QString &settingsPath)
    : m_settings(settingsPath.toStdString())
    , m_presenter(settingsPath)
    , m_targets(m_settings)
    , m_sender([this] { return attemptTarget(m_targets.currentTarget()); }, m_presenter)
{
    m_presenter.setTargets(&m_targets);
}

void TvSending::showIn(MainWindow &window)
{
    QObject::connect(
        &m_presenter, &SendStatusPresenter::panelChanged, &window, &MainWindow::showStatus);
    QObject::connect(&m_presenter, &SendStatusPresenter::errorRaised, &window,
        [&window](const QString &message) { showErrorBox(&window, message); });
    QObject::connect(
        &m_presenter, &SendStatusPresenter::bellRung, &window, [] { QApplication::beep(); });
}

PacketId TvSending::sendPacket(const QByteArray &packet)
{
    return m_sender.sendPacket(packet.toStdString());
}

void TvSending::withdraw(PacketId id)
{
    m_sender.withdraw(id);
}

// Packets go one at a time: whatever waits delays every packet after it.
bool TvSending::isSending() const
{
    // Held packets count too: nothing may be in flight while the queue is not yet empty.
    return m_sender.isBusy() || m_sender.heldCount() > 0;
}

void TvSending::close()
{
    m_sender.close();
}
