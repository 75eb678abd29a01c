#pragma once

#include "event_loop_sender.h"
#include "send_status_presenter.h"
#include "settings_file.h"
#include "settings_target.h"
#include "window_sending.h"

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
    EventLoopSender &sender() { return m_sender; }
    // Where the next packet goes, as the settings file says.
    const SettingsTargetSource &targets() const { return m_targets; }

    PacketId sendPacket(const QByteArray &packet) override;
    void withdraw(PacketId id) override;
    bool isSending() const override;
    void close() override;

private:
    // Declared in the order they are needed: the sender reads the file and
    // reports to the presenter.
    SettingsFile m_settings;
    SendStatusPresenter m_presenter;
    SettingsTargetSource m_targets;
    EventLoopSender m_sender;
};
