#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

// The time and the one wake-up call the pad's repeats need. The pad runs
// on QtRepeatClock; tests pass a clock they move by hand.
class RepeatClock {
public:
    virtual ~RepeatClock() = default;
    virtual std::chrono::milliseconds now() const = 0;
    // Calls `wake` once when now() reaches `at`, in place of any call asked for before.
    virtual void wakeAt(std::chrono::milliseconds at, std::function<void()> wake) = 0;
    virtual void cancel() = 0;
};

// Monotonic time since construction; a precise single-shot timer, so the
// 200 ms beat is not rounded to coarse timer slots.
class QtRepeatClock final : public RepeatClock {
public:
    QtRepeatClock();
    std::chrono::milliseconds now() const override;
    void wakeAt(std::chrono::milliseconds at, std::function<void()> wake) override;
    void cancel() override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void()> m_wake;
};
