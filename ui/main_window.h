#pragma once

#include "frames.h"
#include "keyboard_types.h"
#include "send_status.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PacketSender;
class PictureButton;
class PosixTcpClient;
class QLineEdit;
class SettingsFile;
class StatusPanels;
class VirtualKeyboard;

// The program's only working window: picture buttons for TV keys, a text
// field with its Sender button, the keyboard panel and the status bar.
class TfrmMain final : public QWidget, private SendStatusView {
    Q_OBJECT

public:
    // The settings file is the one beside the executable unless told otherwise.
    explicit TfrmMain(QString settingsPath = {}, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // How this PC presents itself in every packet; start-up sets it.
    PcIdentity Identity;

    // Both may throw PortConversionError (a bad port text in the settings).
    void SendKey(const QByteArray &keyCode);
    void SendText(const QByteArray &text);
    void sendPacket(const QByteArray &packet);

    SettingsFile &Settings() { return *m_settings; }
    PacketSender &Sender() { return *m_sender; }
    QLineEdit *Edit1 = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    VirtualKeyboard *SVirtualKeyboard1 = nullptr;
    StatusPanels *StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate(const QString &settingsPath);
    void FormClose();
    void createPanel();
    void createPictureButtons();
    void createTextField();
    void createKeyboardPanel();
    void createKeyboard();
    void createStatusBar();
    void createSender();
    void applyWindowLook();

    void SpeedButton1Click() { SendKey("KEY_RED"); }
    void SpeedButton2Click() { SendKey("KEY_GREEN"); }
    void SpeedButton3Click() { SendKey("KEY_CYAN"); }
    void SpeedButton4Click() { SendKey("KEY_YELLOW"); }
    void SpeedButton5Click() { SendKey("KEY_POWEROFF"); }
    void SpeedButton6Click() { SendKey("KEY_SOURCE"); }
    void SpeedButton7Click() { SendKey("KEY_HDMI"); }
    void SpeedButton8Click();
    void SVirtualKeyboard1ButtonDown(KeyboardButton button);

    void sendOrExplain(const std::optional<QByteArray> &packet, const QString &tooLong);
    // Runs a handler; an error escaping it is shown and the window goes on.
    void reportErrors(const std::function<void()> &handler);

    void setOutcomeText(const QString &text) override;
    void setConnectionText(const QString &text) override;
    void beep() override;
    void showError(const QString &message) override;

    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<PosixTcpClient> m_tcpClient;
    std::unique_ptr<PacketSender> m_sender;
    bool m_shownOnce = false;
};

// Shows an error's message in a box, as for any error no handler caught.
void ShowErrorBox(QWidget *parent, const QString &message);
