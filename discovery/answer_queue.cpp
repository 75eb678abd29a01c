#include "answer_queue.h"

void AnswerQueue::pushAnswer(Ipv4 address)
{
    m_answers.push_back(address);
}

void AnswerQueue::pushRenderer(Ipv4 address)
{
    m_renderers.push_back(address);
}

std::optional<Ipv4> AnswerQueue::take(const std::function<bool(Ipv4)> &stillWaiting)
{
    // One pass over the three ends at most. Each call starts one end further on: a call served
    // from Newest makes the next call start at Oldest.
    for (int tried = 0; tried < EndCount; ++tried) {
        const auto end = static_cast<End>(m_nextEnd);
        m_nextEnd = (m_nextEnd + 1) % EndCount;
        if (const std::optional<Ipv4> address = takeFrom(end, stillWaiting))
            return address;
    }
    return std::nullopt;
}

std::optional<Ipv4> AnswerQueue::takeFrom(End end, const std::function<bool(Ipv4)> &stillWaiting)
{
    std::deque<Ipv4> &queue = end == End::NewestRenderer ? m_renderers : m_answers;
    while (!queue.empty()) {
        const Ipv4 address = end == End::Oldest ? queue.front() : queue.back();
        if (end == End::Oldest)
            queue.pop_front();
        else
            queue.pop_back();
        // Addresses the caller no longer waits for are dropped here, so a renderer, being in both
        // deques, is not served twice.
        if (stillWaiting(address))
            return address;
    }
    return std::nullopt;
}
