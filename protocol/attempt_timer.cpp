#include "attempt_timer.h"

QtAttemptTimer::QtAttemptTimer()
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire 5 % late; the user was promised the timeout.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_handler)
            m_handler();
    });
}

void QtAttemptTimer::setTimeoutHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void QtAttemptTimer::start(int milliseconds)
{
    m_timer.start(milliseconds);
}

void QtAttemptTimer::stop()
{
    m_timer.stop();
}
