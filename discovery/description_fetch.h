#pragma once

#include "http_response.h"
#include "ssdp_messages.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

// Fetches a device's description over plain HTTP on a non-blocking socket:
// the request goes out, then the answer is read until the device closes
// the connection, the answer is whole or cannot be read, the size limit is
// reached or the time is up. Written on the socket rather than with QtNetwork, which the
// window does not load.
class DescriptionFetch final : public QObject {
    Q_OBJECT

public:
    // The description as far as it arrived; nothing when the device sent no
    // usable "200" answer (see HttpResponseReader::body()).
    using Done = std::function<void(const std::optional<std::string> &body)>;

    DescriptionFetch(DescriptionUrl url, int timeoutMs, Done done, QObject *parent = nullptr);
    ~DescriptionFetch() override;

    // The outcome comes from the event loop, never from inside start().
    void start();
    // Closes the socket; done is not called after it.
    void stop();

private:
    void onConnected();
    void onReadable();
    void finish();

    DescriptionUrl m_url;
    Done m_done;
    int m_fd = -1;
    HttpResponseReader m_reader;
    QSocketNotifier m_writable {QSocketNotifier::Write};
    QSocketNotifier m_readable {QSocketNotifier::Read};
    QTimer m_timer;
};
