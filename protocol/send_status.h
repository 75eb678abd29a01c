#pragma once

#include <QString>

// Where the sender reports to: in the program, the main window's status bar
// (outcome in panel 0, connection in panel 1), its bell and its error box.
class SendStatusView {
public:
    virtual void SetOutcomeText(const QString &text) = 0;
    virtual void SetConnectionText(const QString &text) = 0;
    virtual void Beep() = 0;
    // An error raised by a held send, which no caller is left to catch.
    virtual void ShowError(const QString &message) = 0;

protected:
    ~SendStatusView() = default;
};
