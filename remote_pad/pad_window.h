#pragma once

#include <QWidget>

#include <memory>

class KeySink;
class QAction;
class RepeatClock;

// The remote pad in a tool window of its own beside the main window, which
// keeps its size and every control where it is. `toggle` ("Remote…",
// Ctrl+R) works here as in the main window; closing the window is the same
// as choosing it.
class PadWindow final : public QWidget {
    Q_OBJECT

public:
    // Held keys repeat on `clock`.
    PadWindow(
        KeySink &sink, std::unique_ptr<RepeatClock> clock, QAction *toggle, QWidget *mainWindow);

    // Where it goes when it has no place of its own yet: right of the main
    // window, else left of it, within the desktop.
    void placeBeside(const QWidget &mainWindow);
    // A place kept from another run, pulled back onto the desktop should
    // the screens have changed since.
    void placeAt(QPoint position);

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *m_toggle;
};
