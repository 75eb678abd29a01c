#include "hold_repeat.h"

#include "held_keys.h"

void HoldRepeat::press(std::string_view code, Millis now)
{
    // A new press ends any hold, as on a TV's remote.
    m_held.reset();
    if (!repeatsWhileHeld(code))
        return;
    m_held = std::string(code);
    m_next = now + FirstDelay;
}

void HoldRepeat::release(std::string_view code)
{
    if (m_held == code)
        m_held.reset();
}

void HoldRepeat::releaseAll()
{
    m_held.reset();
}

std::optional<std::string> HoldRepeat::due(Millis now, bool sending)
{
    if (!m_held || now < m_next)
        return std::nullopt;
    if (sending) {
        m_next = now + BusyRecheck;
        return std::nullopt;
    }
    // Keep the beat when the caller comes a little late, but never catch up
    // with a burst after a long stall.
    m_next += Interval;
    if (m_next <= now)
        m_next = now + Interval;
    return m_held;
}

std::optional<HoldRepeat::Millis> HoldRepeat::nextCheck() const
{
    if (!m_held)
        return std::nullopt;
    return m_next;
}
