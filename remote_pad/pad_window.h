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

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *m_toggle;
};
