#pragma once

#include <QString>

// Where the sender reports to: in the program, the main window's status bar
// (outcome in panel 0, connection in panel 1, activity in panel 2), its bell
// and its error box.
class SendStatusView {
public:
    virtual void setOutcomeText(const QString &text) = 0;
    // The connection state, and the system's description of the error that
    // the text shows by number (empty when it shows none).
    virtual void setConnectionText(const QString &text, const QString &errorDescription) = 0;
    // What the sender is doing: sending, with how many clicks are held, or
    // how many were not sent; empty when there is nothing to say.
    virtual void setActivityText(const QString &text) = 0;
    virtual void beep() = 0;
    // An error raised by a held send, which no caller is left to catch.
    virtual void showError(const QString &message) = 0;

protected:
    ~SendStatusView() = default;
};

// Shows nothing: for callers that learn every result from the sender itself,
// such as a command-line program.
class SilentStatusView final : public SendStatusView {
public:
    void setOutcomeText(const QString &) override { }
    void setConnectionText(const QString &, const QString &) override { }
    void setActivityText(const QString &) override { }
    void beep() override { }
    void showError(const QString &) override { }
};
