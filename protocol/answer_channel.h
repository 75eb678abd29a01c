#pragma once

#include <QtGlobal>

#include <functional>

// The receiving half of a packet's connection, once the packet went out and
// the sending half was shut down: what the TV answers arrives here.
// Destroying the channel closes the connection.
class AnswerChannel {
public:
    virtual ~AnswerChannel() = default;

    // `onReadable` runs from the event loop whenever read() has news: bytes,
    // the TV's close, or an error. An empty handler stops the watch.
    virtual void setReadableHandler(std::function<void()> onReadable) = 0;
    // Up to maxSize bytes into `data`: the count read; 0 once the TV closed
    // its side or the connection failed; -1 while nothing more has come.
    virtual qint64 read(char *data, qint64 maxSize) = 0;
};
