#pragma once

#include <QTimer>

#include <functional>

// Bounds one connection attempt: started when the attempt begins, stopped
// when it ends; if time runs out first, the handler runs from the event loop.
class AttemptTimer {
public:
    virtual ~AttemptTimer() = default;

    virtual void setTimeoutHandler(std::function<void()> handler) = 0;
    // Restarts when running.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
};

class QtAttemptTimer final : public AttemptTimer {
public:
    QtAttemptTimer();

    void setTimeoutHandler(std::function<void()> handler) override;
    void start(int milliseconds) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};
