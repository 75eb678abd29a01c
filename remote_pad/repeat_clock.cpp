/*
 * Real time for the pad's repeats: now() reads an elapsed timer started at construction, and
 * wakeAt() arms one single-shot timer that runs the stored call.
 */
#include "repeat_clock.h"

#include <algorithm>

QtRepeatClock::QtRepeatClock()
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // A copy: the call may ask for the next one, replacing m_wake.
        if (const std::function<void()> wake = m_wake)
            wake();
    });
}

std::chrono::milliseconds QtRepeatClock::now() const
{
    return std::chrono::milliseconds(m_elapsed.elapsed());
}

void QtRepeatClock::wakeAt(std::chrono::milliseconds at, std::function<void()> wake)
{
    m_wake = std::move(wake);
    // A time already past becomes 0 ms, so it fires on the next event-loop pass. Restarting the
    // timer drops any wake still pending.
    m_timer.start(std::max(at - now(), std::chrono::milliseconds(0)));
}

void QtRepeatClock::cancel()
{
    m_timer.stop();
}
