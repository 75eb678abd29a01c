#pragma once

#include "pad_keys.h"

#include <chrono>
#include <optional>

// When a held key of the pad sends again, as a TV's remote does: the first
// packet at the press, then after FirstDelay one every Interval while held.
// Free of clocks and timers: the caller passes the time and asks when to
// come back.
//
// A repeat starts only while no earlier packet of the pad is connecting or
// waiting. A TV that answers slowly therefore gets fewer repeats instead of
// a queue of them, and letting go stops the key at once: nothing of it is
// sent after the release, however slow the TV.
class HoldRepeat {
public:
    using Millis = std::chrono::milliseconds;
    static constexpr Millis FirstDelay {500};
    static constexpr Millis Interval {200};
    // How soon to look again when a repeat was due but a packet still waits.
    static constexpr Millis BusyRecheck {20};

    // `key` went down at `now`; its first packet goes now, whatever waits.
    // A key that repeats is held from here on, in place of any held before.
    void press(PadKey key, Millis now);
    // `key` went up: it sends no more. Another key's release changes nothing.
    void release(PadKey key);
    // Everything let go, e.g. when the pad loses the focus or is hidden.
    void releaseAll();

    // Called at or after nextCheck(); `sending` tells whether an earlier
    // packet is still connecting or waiting. Gives the key to send again, if any.
    std::optional<PadKey> due(Millis now, bool sending);
    // When due() wants to be called next; nothing while no key is held.
    std::optional<Millis> nextCheck() const;

private:
    std::optional<PadKey> m_held;
    Millis m_next {0};
};
