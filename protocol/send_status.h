#pragma once

#include <QString>

// Where the sender reports to: in the program, the main window's status bar
// (outcome in panel 0, connection in panel 1), its bell and its error box.
class SendStatusView {
public:
    virtual void setOutcomeText(const QString &text) = 0;
    virtual void setConnectionText(const QString &text) = 0;
    virtual void beep() = 0;
    // An error raised by a held send, which no caller is left to catch.
    virtual void showError(const QString &message) = 0;

protected:
    ~SendStatusView() = default;
};
