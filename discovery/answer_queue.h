#pragma once

#include "ipv4_address.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

// Devices that answered the search, waiting for their turn (a port check,
// a description fetch). Turns go round three ends: the newest answer of a
// media renderer (what a TV answers as), the newest answer of all, the
// oldest answer of all. A flood of forged answers sent before a TV's
// answer cannot hold it back, nor one sent after it; only forged answers
// on both sides of it can, and then still not its renderer answer unless
// they forge renderers too.
//
// The caller pushes each address at most once each way, so what the queue
// holds is bounded by the devices the caller keeps.
class AnswerQueue {
public:
    // A device's first answer ...
    void pushAnswer(Ipv4 address);
    // ... and its first answer as a media renderer (the same or a later one).
    void pushRenderer(Ipv4 address);
    // The next address, in turn, for which stillWaiting() holds; the others
    // met on the way had their turn through another end and are let go.
    std::optional<Ipv4> take(const std::function<bool(Ipv4)> &stillWaiting);

private:
    enum class End { NewestRenderer, Newest, Oldest };
    static constexpr int EndCount = 3;

    std::optional<Ipv4> takeFrom(End end, const std::function<bool(Ipv4)> &stillWaiting);

    // In the order they answered; a renderer is in both.
    std::deque<Ipv4> m_renderers;
    std::deque<Ipv4> m_answers;
    int m_nextEnd = 0;
};
