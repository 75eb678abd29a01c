#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// When a held key sends again, as a TV's remote does: the first packet at
// the press, then after FirstDelay one every Interval while held; only the
// keys that repeat (held_keys.h) do. Keys are their TV codes. Free of clocks
// and timers: the caller passes the time and asks when to come back.
//
// A repeat starts only while no earlier packet is connecting or waiting. A
// TV that answers slowly therefore gets fewer repeats instead of a queue of
// them, and letting go stops the key at once: nothing of it is sent after
// the release, however slow the TV.
class HoldRepeat {
public:
    using Millis = std::chrono::milliseconds;
    static constexpr Millis FirstDelay {500};
    static constexpr Millis Interval {200};
    // How soon to look again when a repeat was due but a packet still waits.
    static constexpr Millis BusyRecheck {20};

    // `code` went down at `now`; its first packet goes now, whatever waits.
    // A key that repeats is held from here on, in place of any held before.
    void press(std::string_view code, Millis now);
    // `code` went up: it sends no more. Another key's release changes nothing.
    void release(std::string_view code);
    // Everything let go, e.g. when the pad loses the focus or is hidden.
    void releaseAll();
    // The key held now, if any.
    const std::optional<std::string> &held() const { return m_held; }

    // Called at or after nextCheck(); `sending` tells whether an earlier
    // packet is still connecting or waiting. Gives the key to send again, if any.
    std::optional<std::string> due(Millis now, bool sending);
    // When due() wants to be called next; nothing while no key is held.
    std::optional<Millis> nextCheck() const;

private:
    std::optional<std::string> m_held;
    Millis m_next {0};
};
