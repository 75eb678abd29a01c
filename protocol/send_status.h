#pragma once

#include "send_target.h"
#include "tv_answer.h"

#include <QString>

// What the sender is doing: sending, with how many clicks wait behind the
// attempt under way, or idle, with how many clicks were dropped since it was
// last idle.
struct SendActivity {
    bool sending = false;
    qsizetype held = 0;
    qsizetype notSent = 0;
    friend bool operator==(const SendActivity &, const SendActivity &) = default;
};

// Where the sender reports to, as states and error numbers; in the program
// the main window, which turns them into its status texts, bell and error box.
class SendStatusView {
public:
    // An attempt begins towards this TV, as the target source gave it.
    virtual void showTarget(const SendTarget &target) = 0;
    // How the last packet's send ended.
    virtual void showOutcome(bool sent) = 0;
    // The connection to `host` (as the target gave it) stands when errorCode
    // is 0; otherwise an attempt's first failing socket call, with the
    // system's error code (errno) or NoAddressError.
    virtual void showConnection(const QString &host, int errorCode) = 0;
    // Told only on a change.
    virtual void showActivity(const SendActivity &activity) = 0;
    // A held packet's turn came with a port text that is neither a service
    // name nor a number: no caller is left to catch the error.
    virtual void showPortError(const QString &portText) = 0;
    // What the TV answered on one of the packets' connections.
    virtual void showTvAnswer(TvAnswer answer) = 0;

protected:
    ~SendStatusView() = default;
};

// Shows nothing: for callers that learn every result from the sender itself,
// such as a command-line program.
class SilentStatusView final : public SendStatusView {
public:
    void showTarget(const SendTarget &) override { }
    void showOutcome(bool) override { }
    void showConnection(const QString &, int) override { }
    void showActivity(const SendActivity &) override { }
    void showPortError(const QString &) override { }
    void showTvAnswer(TvAnswer) override { }
};
