#pragma once

#include "send_status_presenter.h"
#include "settings_file.h"
#include "window_sending.h"
#include "wired_sender.h"

class MainWindow;

// The window's way to the TV, as start-up wires it: the settings file, the
// sender that reads its target from it, and the presenter of the sender's
// reports. Outlives the window.
class TvSending final : public WindowSending {
public:
    explicit TvSending(const QString &settingsPath);

    // The presenter's panels into the window's status bar, its messages
    // into error boxes over it, its bell to the system's beep.
    void showIn(MainWindow &window);

    SettingsFile &settings() { return m_settings; }
    SendStatusPresenter &presenter() { return m_presenter; }
    PacketSender &sender() { return m_wired.sender(); }
    // Where the next packet goes, as the settings file says.
    const SettingsTargetSource &targets() const { return m_wired.targets(); }

    void sendPacket(const QByteArray &packet) override;
    bool isSending() const override;
    void close() override;
    QString errorMessage(const std::exception &error) const override;

private:
    // Declared in the order they are needed: the sender reports to the
    // presenter and reads the file.
    SettingsFile m_settings;
    SendStatusPresenter m_presenter;
    WiredSender m_wired;
};
