#pragma once

#include <QByteArray>
#include <QString>

// What the main window sends its packets through; start-up wires it to the
// sender and the settings file, which the window never sees.
class WindowSending {
public:
    virtual void sendPacket(const QByteArray &packet) = 0;
    // True while a packet is connecting or held behind one.
    virtual bool isSending() const = 0;
    // Drops what waits; nothing starts after this.
    virtual void close() = 0;

protected:
    ~WindowSending() = default;
};
