/*
 * Runs one HTTP GET with two socket notifiers and a single-shot timer. start() connects and arms
 * the write notifier; onConnected() sends the request and arms the read notifier; onReadable()
 * feeds what arrives to the response reader. Each ending (failure, complete or failed answer,
 * closed connection, timeout) goes through finish(), which stops everything and calls done once
 * with the reader's body.
 */
#include "description_fetch.h"

#include "device_description.h"
#include "tcp_connect.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

DescriptionFetch::DescriptionFetch(DescriptionUrl url, int timeoutMs, Done done, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_done(std::move(done))
    , m_reader(MaxDescriptionBytes)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &DescriptionFetch::finish);
    connect(&m_writable, &QSocketNotifier::activated, this, &DescriptionFetch::onConnected);
    connect(&m_readable, &QSocketNotifier::activated, this, &DescriptionFetch::onReadable);
}

DescriptionFetch::~DescriptionFetch()
{
    stop();
}

void DescriptionFetch::start()
{
    m_fd = startTcpConnect(m_url.host, m_url.port);
    if (m_fd < 0) {
        // A connect that fails at once still reports through the event loop: a zero timeout runs
        // finish() later.
        m_timer.start(0);
        return;
    }
    m_writable.setSocket(m_fd);
    m_writable.setEnabled(true);
    // One timeout covers connecting, sending and reading together.
    m_timer.start();
}

void DescriptionFetch::onConnected()
{
    // The write notifier serves the connect only; left on, it would keep firing on the writable
    // socket.
    m_writable.setEnabled(false);
    if (connectOutcome(m_fd) != 0)
        return finish();
    // A few dozen bytes: a fresh connection's buffer takes them in one go.
    const std::string request = descriptionRequest(m_url);
    const ssize_t sent = ::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL);
    // A partial send ends the fetch rather than being retried.
    if (sent < 0 || static_cast<std::size_t>(sent) != request.size())
        return finish();
    m_readable.setSocket(m_fd);
    m_readable.setEnabled(true);
}

void DescriptionFetch::onReadable()
{
    char buffer[16 * 1024];
    // Bounded: the reader's limits end the answer after a few rounds at most.
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // more later
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the device closing the connection, which ends an HTTP/1.0 answer.
        if (got <= 0)
            return finish(); // the end of the answer, or a broken connection
        const HttpResponseReader::State state
            = m_reader.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (state == HttpResponseReader::State::Complete
            || state == HttpResponseReader::State::Failed)
            return finish();
    }
}

void DescriptionFetch::stop()
{
    m_timer.stop();
    m_writable.setEnabled(false);
    m_readable.setEnabled(false);
    // std::exchange clears m_fd before closing, so a later stop(), e.g. from the destructor after
    // finish(), closes nothing twice.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

void DescriptionFetch::finish()
{
    stop();
    // Taking m_done out makes done run at most once, even if the timer and a notifier both end the
    // fetch.
    if (const Done done = std::exchange(m_done, nullptr))
        done(m_reader.body());
}
