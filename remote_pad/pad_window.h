#pragma once

#include <QWidget>

class KeySink;
class QAction;

// The remote pad in a tool window of its own beside the main window, which
// keeps its size and every control where it is. `toggle` ("Remote…",
// Ctrl+R) works here as in the main window; closing the window is the same
// as choosing it.
class PadWindow final : public QWidget {
    Q_OBJECT

public:
    PadWindow(KeySink &sink, QAction *toggle, QWidget *mainWindow);

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QAction *m_toggle;
};
