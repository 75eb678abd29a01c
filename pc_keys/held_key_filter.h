#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;
class QWindow;

// Makes a key held on the PC's keyboard one press in the windows it
// watches, whatever the desktop's repeat rate: the keyboard's own repeats
// never reach their controls or shortcuts. The keys that repeat on the TV's
// remote repeat by its rule instead (KeyRepeater), also with the desktop's
// repeat off. Editing keys in a text field still repeat there.
//
// Installed on the application, it sees each key event as the window
// system hands it to a window, before any shortcut. A repeat comes flagged
// as one, or, on X11, as a release and a press of the same key at the same
// time, which Qt does not always recognise when the press arrives a little
// later: so a release is held back for ReleaseWait, and dropped together
// with such a press should one follow. A press of the key at a later time
// is the user's own, however quick.
class HeldKeyFilter final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds ReleaseWait {50};
    // How far apart the times of a repeat's release and press may be: X11
    // gives them the same; no finger is this quick.
    static constexpr std::chrono::milliseconds RepeatPairSpread {2};

    explicit HeldKeyFilter(QObject *parent = nullptr);
    ~HeldKeyFilter() override;

    // The key events of `window`, a top-level widget, pass through here.
    void watch(QWidget *window);
    // A release is held back: the key may still be down, a repeat may follow.
    bool isReleasePending() const { return m_heldRelease != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The watched window whose window system window `receiver` is, if any.
    QWidget *watchedWindow(const QObject *receiver) const;
    bool filterKey(QWindow *window, const QWidget *widget, QKeyEvent *event);
    void holdRelease(QWindow *window, const QKeyEvent &event);
    void deliverHeldRelease();

    std::vector<QPointer<QWidget>> m_windows;
    std::unique_ptr<QKeyEvent> m_heldRelease;
    QPointer<QWindow> m_heldFor;
    QTimer m_releaseTimer;
    bool m_delivering = false;
};
