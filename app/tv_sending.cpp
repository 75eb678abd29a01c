#include "tv_sending.h"

#include "main_window.h"

#include <QApplication>

TvSending::TvSending(const QString &settingsPath)
    : m_settings(settingsPath.toStdString())
    , m_presenter(settingsPath)
    , m_wired(m_settings, m_presenter, {}, PosixTcpClient::ServiceLookup::InBackground)
{
    m_presenter.setTargets(&m_wired.targets());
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

void TvSending::sendPacket(const QByteArray &packet)
{
    sender().sendPacket(packet);
}

// Packets go one at a time: whatever waits delays every packet after it.
bool TvSending::isSending() const
{
    const PacketSender &packets = m_wired.sender();
    return packets.isBusy() || packets.heldCount() > 0;
}

void TvSending::close()
{
    sender().close();
}

QString TvSending::errorMessage(const std::exception &error) const
{
    return m_presenter.errorMessage(error);
}
