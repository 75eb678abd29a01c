#pragma once

#include "key_sink.h"

#include <QByteArray>
#include <QString>

// What the main window sends its packets through; start-up wires it to the
// sender and the settings file, which the window never sees.
class WindowSending {
public:
    // The packet's id; 0 when it was dropped at once.
    virtual PacketId sendPacket(const QByteArray &packet) = 0;
    // Takes back a packet whose connection is not made yet; one already
    // connected, or long sent, goes on.
    virtual void withdraw(PacketId id) = 0;
    // True while a packet is connecting or held behind one.
    virtual bool isSending() const = 0;
    // Drops what waits; nothing starts after this.
    virtual void close() = 0;

protected:
    ~WindowSending() = default;
};
