/*
 * Wraps one search socket in a QObject. open() sets up the socket and arms the read notifier.
 * onReadable() drains waiting datagrams and hands each IPv4 answer to the handler. stop() disarms
 * the notifier and closes the socket. open() and the destructor call stop() first, so reopening or
 * destroying never leaves a descriptor open.
 */
#include "ssdp_socket.h"

#include "search_sockets.h"

#include <unistd.h>

SsdpSocket::SsdpSocket(AnswerHandler answers, QObject *parent)
    : QObject(parent)
    , m_answers(std::move(answers))
{
    connect(&m_readable, &QSocketNotifier::activated, this, &SsdpSocket::onReadable);
}

SsdpSocket::~SsdpSocket()
{
    stop();
}

bool SsdpSocket::open(Ipv4 interfaceAddress)
{
    stop();
    m_fd = openSearchSocket(interfaceAddress);
    if (m_fd < 0)
        return false;
    m_readable.setSocket(m_fd);
    m_readable.setEnabled(true);
    return true;
}

bool SsdpSocket::sendToGroup(QByteArrayView datagram)
{
    return m_fd >= 0
        && sendToSsdpGroup(m_fd, std::string_view(datagram.data(), std::size_t(datagram.size())));
}

void SsdpSocket::stop()
{
    // Disabled before the close so the notifier is not left watching a closed descriptor.
    m_readable.setEnabled(false);
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

void SsdpSocket::onReadable()
{
    char buffer[DatagramBufferSize];
    for (int i = 0; i < DatagramsPerWakeUp && m_fd >= 0; ++i) {
        const std::optional<ReceivedDatagram> datagram = receiveDatagram(m_fd, buffer);
        // Nothing waits now, so this wake-up ends early.
        if (!datagram)
            return;
        if (datagram->sender == 0)
            continue; // too long, or no IPv4
        // May stop this socket: the loop checks before the next round.
        m_answers(QByteArrayView(datagram->bytes.data(), qsizetype(datagram->bytes.size())),
            datagram->sender);
    }
}
