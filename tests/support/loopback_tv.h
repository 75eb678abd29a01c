#pragma once

// Listeners on this machine's loopback for tests of the real sender: nothing
// they take part in leaves the machine. Users link Qt6::Network.

#include "event_loop.h"

#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A loopback TV: keeps every connection's bytes.
class LoopbackTv {
public:
    LoopbackTv()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    // What the TV sends on each connection as soon as it takes it.
    void answerWith(const QByteArray &answer) { m_answer = answer; }
    int accepted() const { return static_cast<int>(m_connections.size()); }

    // True once `count` connections have been closed by the sender.
    bool waitForClosedConnections(int count)
    {
        return runEventsUntil([&] { return m_closed.size() >= count; });
    }

    // Every connection's bytes so far, in the order they were accepted.
    QList<QByteArray> received() const
    {
        QList<QByteArray> all;
        for (const auto &c : m_connections)
            all << c->bytes;
        return all;
    }

    // The bytes of each connection the sender has closed, in closing order.
    const QList<QByteArray> &closed() const { return m_closed; }

private:
    struct Connection {
        QByteArray bytes;
    };

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            Connection *record = m_connections.emplace_back(std::make_unique<Connection>()).get();
            if (!m_answer.isEmpty()) {
                socket->write(m_answer);
                socket->flush();
            }
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                [socket, record] { record->bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, record] {
                record->bytes += socket->readAll();
                m_closed << record->bytes;
            });
        }
    }

    std::vector<std::unique_ptr<Connection>> m_connections;
    QList<QByteArray> m_closed;
    QByteArray m_answer;
    // Last, so it goes first: a connection still open when the test ends is
    // closed with it and reports that while the records above still exist.
    QTcpServer m_server;
};

// A loopback port that was free a moment ago and is closed now: a connection
// to it is refused.
inline quint16 closedLoopbackPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}
