#pragma once

// A status view that keeps every report of the sender, in order.

#include "send_script.h" // how the activity prints
#include "send_status.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// How a connection was reported: standing (errorCode 0) or failed.
struct ShownConnection {
    std::string host;
    int errorCode = 0;
    friend bool operator==(const ShownConnection &, const ShownConnection &) = default;
};

inline void PrintTo(const ShownConnection &c, std::ostream *out)
{
    *out << '{' << c.host << ", " << c.errorCode << '}';
}

class RecordingView final : public SendStatusView {
public:
    std::vector<AttemptTarget> targets; // where each attempt went
    std::vector<bool> outcomes; // sent or not
    std::vector<ShownConnection> connections;
    std::vector<SendActivity> activities;
    std::vector<std::string> portErrors; // the port texts
    std::vector<TvAnswer> answers;

    void showTarget(const AttemptTarget &target) override { targets.push_back(target); }
    void showOutcome(bool sent) override { outcomes.push_back(sent); }
    void showConnection(const std::string &host, int errorCode) override
    {
        connections.push_back({host, errorCode});
    }
    void showActivity(const SendActivity &activity) override { activities.push_back(activity); }
    void showPortError(const std::string &portText) override { portErrors.push_back(portText); }
    void showTvAnswer(TvAnswer answer) override { answers.push_back(answer); }

    // Connection failures reported; the window rings for each.
    std::size_t failures() const
    {
        return static_cast<std::size_t>(std::count_if(connections.begin(), connections.end(),
            [](const ShownConnection &c) { return c.errorCode != 0; }));
    }
};
