#pragma once

#include <QByteArray>

#include <cstdint>

// Names one packet handed to the sender; 0 for none.
using PacketId = std::uint64_t;

// What held keys send through; knows no sender, no settings, no socket.
class KeySink {
public:
    virtual ~KeySink() = default;
    // Sends one key code exactly as every other key of the window is sent;
    // the packet's id, 0 when none went.
    virtual PacketId sendKey(const QByteArray &keyCode) = 0;
    // Takes back a packet whose connection is not made yet: a repeat
    // still connecting when its key is let go.
    virtual void withdraw(PacketId id) = 0;
    // True while a packet that this sink sent is still connecting or waiting to be sent.
    virtual bool isSending() const = 0;
};
