#pragma once

#include "send_steps.h"
#include "tv_answer.h"

#include <string>

// What the sender is doing, as a status view shows it.
using SendActivity = SendingActivity;

// Where the sender reports to, as states and error numbers: the sending
// machine's reports (send_steps.h), one call each. In the program the main
// window, which turns them into its status texts, bell and error box.
class SendStatusView {
public:
    // An attempt begins towards this TV, as the target source gave it.
    virtual void showTarget(const AttemptTarget &target) = 0;
    // How the last packet's send ended.
    virtual void showOutcome(bool sent) = 0;
    // The connection to `host` (as the target gave it) stands when errorCode
    // is 0; otherwise an attempt's first failure: an errno, or one of the
    // host text's and lookup's errors (send_steps.h).
    virtual void showConnection(const std::string &host, int errorCode) = 0;
    // Told only on a change.
    virtual void showActivity(const SendActivity &activity) = 0;
    // A packet's turn came with a port text that is neither a service name
    // nor a number: the attempt is over, the packets held behind it dropped.
    virtual void showPortError(const std::string &portText) = 0;
    // What the TV answered on one of the packets' connections.
    virtual void showTvAnswer(TvAnswer answer) = 0;

protected:
    ~SendStatusView() = default;
};
