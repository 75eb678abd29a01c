#pragma once

#include "frames.h"
#include "key_sink.h"
#include "keyboard_types.h"
#include "send_status_presenter.h"

#include <QWidget>

#include <memory>
#include <optional>

class HeldKeyFilter;
class KeyRepeater;
class PadWindow;
class PictureButton;
class RepeatClock;
class QAction;
class QLineEdit;
class QMenu;
class StatusPanels;
class VirtualKeyboard;
class WindowSending;

// The program's only working window: picture buttons for TV keys, a text
// field with its Sender button, the keyboard panel and the status bar.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // Makes the clock that times the repeats of one window's held keys.
    using RepeatClocks = std::function<std::unique_ptr<RepeatClock>()>;

    // Every packet goes through `sending`, which outlives the window. Held
    // keys repeat on `clocks`' clocks; the real ones when none is given.
    explicit MainWindow(
        WindowSending &sending, RepeatClocks clocks = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // How this PC presents itself in every packet; start-up sets it.
    const PcIdentity &identity() const { return m_identity; }
    void setIdentity(const PcIdentity &identity) { m_identity = identity; }

    // Each gives the packet's id, 0 when none went.
    PacketId sendKey(const QByteArray &keyCode);
    PacketId sendText(const QByteArray &text);
    PacketId sendPacket(const QByteArray &packet);

    // A panel of the status bar, as the send status presenter has it.
    void showStatus(StatusPanel panel, const PanelText &text);

    // The remote pad, in a window of its own beside this one: whether it
    // shows, and its frame's top left corner (none before it first showed).
    bool isPadShown() const;
    std::optional<QPoint> padPosition() const;
    // At `position`, or beside this window when none is given.
    void showPad(std::optional<QPoint> position);

Q_SIGNALS:
    // Ctrl+, or "Options…" of the context menu; the program answers it.
    void optionsRequested();
    // The pad was shown or hidden (Ctrl+R, "Remote…"), or this window
    // closes: the moment to keep the pad's place.
    void padPlaceChanged();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createMainPanel();
    void createPictureButtons();
    void createTextField();
    void createKeyboardPanel();
    void createKeyboard();
    void setFocusOrder();
    void createStatusBar();
    void createOptionsShortcut();
    void createPadToggle();
    void createContextMenuKey();
    void showTextFieldMenu(QPoint position);
    void execWithWindowActions(QMenu &menu, QPoint globalPosition);
    void setPadShown(bool shown);
    void applyWindowLook();

    void onSendTextClicked();
    void onKeyboardButtonPressed(KeyboardButton button);
    void onKeyboardButtonReleased(KeyboardButton button);
    void showKeyboardBuffer();

    PacketId sendOrExplain(const std::optional<std::string> &packet, const QString &tooLong);

    WindowSending &m_sending;
    RepeatClocks m_clocks;
    PcIdentity m_identity;
    QLineEdit *m_textField = nullptr;
    QWidget *m_mainPanel = nullptr; // the raised panel over the client area
    QWidget *m_keyboardPanel = nullptr;
    VirtualKeyboard *m_keyboard = nullptr;
    StatusPanels *m_statusBar = nullptr;
    bool m_shownOnce = false;
    HeldKeyFilter *m_heldKeys = nullptr; // installed on the application
    class WindowKeySink;
    std::unique_ptr<WindowKeySink> m_keySink; // for the keyboard's and the pad's held keys
    std::unique_ptr<KeyRepeater> m_keyboardKeys;
    QAction *m_padToggle = nullptr; // "Remote…", Ctrl+R; checked while it shows
    PadWindow *m_padWindow = nullptr; // made when first shown
};

// Shows an error's message in a box, as for any error no handler caught.
void showErrorBox(QWidget *parent, const QString &message);
