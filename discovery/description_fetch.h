#pragma once

#include "ssdp_messages.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

// Fetches a device's description over plain HTTP on a non-blocking socket:
// the request goes out, then the answer is read until the device closes
// the connection, the answer is whole, the size limit is reached or the
// time is up. Written on the socket rather than with QtNetwork, which the
// window does not load.
class DescriptionFetch final : public QObject {
    Q_OBJECT

public:
    // The answer's bytes as far as they arrived (empty when nothing did).
    using Done = std::function<void(const QByteArray &response)>;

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
    QByteArray m_response;
    QSocketNotifier m_writable {QSocketNotifier::Write};
    QSocketNotifier m_readable {QSocketNotifier::Read};
    QTimer m_timer;
};
