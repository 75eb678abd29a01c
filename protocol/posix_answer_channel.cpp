#include "posix_answer_channel.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

PosixAnswerChannel::PosixAnswerChannel(int fd)
    : m_fd(fd)
    , m_readable(fd, QSocketNotifier::Read)
{
    m_readable.setEnabled(false);
    QObject::connect(&m_readable, &QSocketNotifier::activated, &m_readable, [this] {
        // A copy: the handler may replace itself while it runs.
        const std::function<void()> handler = m_onReadable;
        if (handler)
            handler();
    });
}

PosixAnswerChannel::~PosixAnswerChannel()
{
    // Before the close: the notifier must never watch a number the system
    // may hand out again.
    m_readable.setEnabled(false);
    ::close(m_fd);
}

void PosixAnswerChannel::setReadableHandler(std::function<void()> onReadable)
{
    m_onReadable = std::move(onReadable);
    m_readable.setEnabled(static_cast<bool>(m_onReadable));
}

qint64 PosixAnswerChannel::read(char *data, qint64 maxSize)
{
    const ssize_t count = ::recv(m_fd, data, static_cast<size_t>(maxSize), 0);
    if (count >= 0)
        return count;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -1;
    return 0; // a reset connection has nothing more to say
}
