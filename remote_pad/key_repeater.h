#pragma once

#include "hold_repeat.h"
#include "key_sink.h"

#include <QByteArray>

#include <memory>

class RepeatClock;

// Sends TV keys as the pointer or the PC's keyboard holds them, by the
// remote's rule (HoldRepeat): the press's packet at once, then repeats of
// a key that repeats while it is held. The release ends the hold, and a
// repeat whose connection is still being made is taken back then: nothing
// of the key reaches the TV after it. The press's own packet never is.
// The pad and the main window each drive one.
class KeyRepeater final {
public:
    KeyRepeater(KeySink &sink, std::unique_ptr<RepeatClock> clock);
    ~KeyRepeater();
    KeyRepeater(const KeyRepeater &) = delete;
    KeyRepeater &operator=(const KeyRepeater &) = delete;

    void press(const QByteArray &code);
    // Another key's release changes nothing.
    void release(const QByteArray &code);
    // Everything let go: the focus or the window went, so the release may
    // never be told.
    void releaseAll();

private:
    void endHold();
    void repeatIfDue();
    void schedule();

    KeySink &m_sink;
    std::unique_ptr<RepeatClock> m_clock;
    HoldRepeat m_rule;
    PacketId m_repeat = 0; // the held key's latest repeat
};
