#pragma once

#include "answer_channel.h"

#include <QSocketNotifier>

// The answer channel over a connected non-blocking POSIX socket, watched by
// the Qt event loop.
class PosixAnswerChannel final : public AnswerChannel {
public:
    // Takes the socket over; it is closed with the channel.
    explicit PosixAnswerChannel(int fd);
    ~PosixAnswerChannel() override;

    void setReadableHandler(std::function<void()> onReadable) override;
    qint64 read(char *data, qint64 maxSize) override;

private:
    int m_fd;
    QSocketNotifier m_readable;
    std::function<void()> m_onReadable;
};
