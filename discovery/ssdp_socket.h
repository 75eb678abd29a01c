#pragma once

#include "ipv4_address.h"

#include <QByteArrayView>
#include <QObject>
#include <QSocketNotifier>

#include <functional>

// A UDP socket that sends the multicast search out of one interface (the
// interface's address as source and as the multicast interface, so a PC
// with two networks searches both) and receives the devices' answers,
// which come back to it by unicast.
class SsdpSocket final : public QObject {
    Q_OBJECT

public:
    using AnswerHandler = std::function<void(QByteArrayView datagram, Ipv4 sender)>;

    explicit SsdpSocket(AnswerHandler answers, QObject *parent = nullptr);
    ~SsdpSocket() override;

    // False when the socket cannot be set up on that interface.
    bool open(Ipv4 interfaceAddress);
    // One datagram to the SSDP group; false when the system refused it.
    bool sendToGroup(QByteArrayView datagram);
    // Closes the socket; no answer is handed over after it.
    void stop();

private:
    void onReadable();

    AnswerHandler m_answers;
    int m_fd = -1;
    QSocketNotifier m_readable {QSocketNotifier::Read};
};
