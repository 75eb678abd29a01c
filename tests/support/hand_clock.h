#pragma once

#include "repeat_clock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

// A clock that moves only when the test says so, waking its user on the way.
class HandClock final : public RepeatClock {
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void wakeAt(std::chrono::milliseconds at, std::function<void()> wake) override
    {
        m_at = at;
        m_wake = std::move(wake);
    }
    void cancel() override { m_at.reset(); }

    // Moves to `to`, waking its user at each time it asked for on the way.
    void moveTo(std::chrono::milliseconds to)
    {
        while (m_at && *m_at <= to) {
            m_now = std::max(m_now, *m_at);
            m_at.reset();
            const std::function<void()> wake = m_wake; // the call may replace m_wake
            wake();
        }
        m_now = to;
    }

    bool wakeAsked() const { return m_at.has_value(); }

private:
    std::chrono::milliseconds m_now {0};
    std::optional<std::chrono::milliseconds> m_at;
    std::function<void()> m_wake;
};
