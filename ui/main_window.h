#pragma once

#include "frames.h"
#include "keyboard_types.h"
#include "send_status.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PacketSender;
class PictureButton;
class QLineEdit;
class SettingsFile;
class SettingsTargetSource;
class StatusPanels;
class VirtualKeyboard;
class WiredSender;

// The program's only working window: picture buttons for TV keys, a text
// field with its Sender button, the keyboard panel and the status bar.
class MainWindow final : public QWidget, private SendStatusView {
    Q_OBJECT

public:
    // The settings file is settingsPathInUse() unless told otherwise.
    explicit MainWindow(QString settingsPath = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // How this PC presents itself in every packet; start-up sets it.
    PcIdentity identity;

    // Both may throw PortConversionError (a bad port text in the settings).
    void sendKey(const QByteArray &keyCode);
    void sendText(const QByteArray &text);
    void sendPacket(const QByteArray &packet);

    // What an error's box says: the window's words for a bad port text,
    // the error's own message otherwise.
    QString errorMessage(const std::exception &error) const;

    SettingsFile &settings() { return *m_settings; }
    // Where the sender reports; tests drive the status bar through it.
    SendStatusView &statusView() { return *this; }
    // The bell rung on a failed connection and on the TV's refusal; the
    // system's beep unless told otherwise.
    void setBell(std::function<void()> bell) { m_bell = std::move(bell); }
    PacketSender &packetSender();
    // Where the next packet goes, as the settings file says.
    const SettingsTargetSource &sendTargets() const;
    QLineEdit *textField = nullptr;
    QWidget *mainPanel = nullptr; // the raised panel over the client area
    QWidget *keyboardPanel = nullptr;
    VirtualKeyboard *keyboard = nullptr;
    StatusPanels *statusBar = nullptr;

Q_SIGNALS:
    // Ctrl+, or "Options…" of the context menu; the program answers it.
    void optionsRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openSettings(const QString &settingsPath);
    void shutDown();
    void createMainPanel();
    void createPictureButtons();
    void createTextField();
    void createKeyboardPanel();
    void createKeyboard();
    void setFocusOrder();
    void createStatusBar();
    void createOptionsShortcut();
    void createSender();
    void applyWindowLook();

    void onSendTextClicked();
    void onKeyboardButtonPressed(KeyboardButton button);
    void showKeyboardBuffer();

    void sendOrExplain(const std::optional<QByteArray> &packet, const QString &tooLong);
    QString connectionToolTip(int errorCode) const;
    // Runs a handler; an error escaping it is shown and the window goes on.
    void reportErrors(const std::function<void()> &handler);

    void showOutcome(bool sent) override;
    void showConnection(const QString &host, int errorCode) override;
    void showActivity(const SendActivity &activity) override;
    void showPortError(const QString &portText) override;
    void showTvAnswer(TvAnswer answer) override;
    void showOutcomePanel();
    void showActivityPanel();

    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<WiredSender> m_sender;
    std::function<void()> m_bell;
    // What the status bar was last told, so that the TV's state and the
    // sender's can take turns in the panels.
    bool m_lastSent = false;
    SendActivity m_activity;
    std::optional<TvAnswer> m_tvState; // asking or refused; none once allowed
    bool m_shownOnce = false;
};

// Shows an error's message in a box, as for any error no handler caught.
void showErrorBox(QWidget *parent, const QString &message);
