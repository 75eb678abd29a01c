#pragma once

#include <QByteArray>

// What the pad sends through; knows no sender, no settings, no socket.
class KeySink {
public:
    virtual ~KeySink() = default;
    // Sends one key code exactly as every other key of the window is sent.
    virtual void sendKey(const QByteArray &keyCode) = 0;
    // True while a packet that this sink sent is still connecting or waiting to be sent.
    virtual bool isSending() const = 0;
};
