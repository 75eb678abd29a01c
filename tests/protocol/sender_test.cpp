#include "address_lookup.h"
#include "event_loop.h"
#include "packet_sender.h"
#include "posix_tcp_client.h"
#include "settings_file.h"

#include <QList>
#include <arpa/inet.h>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records what the sender shows, in order.
class RecordingView final : public SendStatusView {
public:
    QStringList outcome;
    QStringList connection;
    QStringList errors;
    int beeps = 0;

    void setOutcomeText(const QString &text) override { outcome << text; }
    void setConnectionText(const QString &text) override { connection << text; }
    void beep() override { ++beeps; }
    void showError(const QString &message) override { errors << message; }
};

// A loopback TV: keeps every connection's bytes, in the order they came.
class LoopbackTv {
public:
    LoopbackTv()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    int accepted() const { return static_cast<int>(m_connections.size()); }

    // True once `count` connections have been closed by the sender.
    bool waitForClosedConnections(int count)
    {
        return runEventsUntil([&] {
            return std::count_if(m_connections.begin(), m_connections.end(),
                                 [](const auto &c) { return c->closed; })
                   >= count;
        }, 3000);
    }

    QList<QByteArray> received() const
    {
        QList<QByteArray> all;
        for (const auto &c : m_connections)
            all << c->bytes;
        return all;
    }

private:
    struct Connection {
        QByteArray bytes;
        bool closed = false;
    };

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto &c = m_connections.emplace_back(std::make_unique<Connection>());
            Connection *record = c.get();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, record] { record->bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, record] {
                record->bytes += socket->readAll();
                record->closed = true;
            });
        }
    }

    QTcpServer m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void configure(const QString &host, const QString &port)
    {
        m_settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, host);
        m_settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, port);
    }

    bool waitIdle()
    {
        return runEventsUntil([&] { return !m_sender.isBusy() && m_sender.heldCount() == 0; });
    }

    QTemporaryDir m_dir;
    SettingsFile m_settings{m_dir.filePath(u"Telequill.ini"_s)};
    RecordingView m_view;
    PosixTcpClient m_client;
    PacketSender m_sender{m_client, m_settings, m_view};
};

TEST_F(SenderTest, DeliversThePacketWithCrLfThenCloses)
{
    LoopbackTv tv;
    configure(u"127.0.0.1"_s, QString::number(tv.port()));
    const QByteArray packet("\x00\x13\x00zero bytes inside\x00", 21);

    m_sender.sendPacket(packet);

    ASSERT_TRUE(tv.waitForClosedConnections(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), QList<QByteArray> {packet + "\r\n"});
    EXPECT_EQ(m_view.connection, QStringList{u"127.0.0.1    Baglandı"_s});
    EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Ok"_s});
    EXPECT_EQ(m_view.beeps, 0);
}

TEST_F(SenderTest, RefusedConnectionShowsTheSystemCodeAndBeeps)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe; // a port that was free a moment ago and is closed now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    configure(u"127.0.0.1"_s, QString::number(closedPort));

    m_sender.sendPacket("x");

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connection, QStringList{u"127.0.0.1   hata_111"_s});
    EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Error"_s});
    EXPECT_EQ(m_view.beeps, 1);
}

TEST_F(SenderTest, HostsWithoutUsableAddressNeverConnect)
{
    LoopbackTv tv; // 0.0.0.0 would reach this listener on Linux
    for (const QString &host : {u""_s, u"0.0.0.0"_s, u"127.0.0"_s, u"1.2.3.4.5"_s}) {
        SCOPED_TRACE(host.toStdString());
        m_view = {};
        configure(host, QString::number(tv.port()));
        m_sender.sendPacket("x");
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(m_view.connection, QStringList{host + u"   hata_99"_s});
        EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Error"_s});
    }
    runEventsUntil([] { return false; }, 300); // let a stray connection arrive
    EXPECT_EQ(tv.accepted(), 0);
}

TEST_F(SenderTest, BadPortIsRaisedAndChangesNoStatus)
{
    configure(u"127.0.0.1"_s, u"no-such-service"_s);
    try {
        m_sender.sendPacket("x");
        FAIL() << "no error raised";
    } catch (const PortConversionError &error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(u"'no-such-service'"_s), -1);
    }
    EXPECT_FALSE(m_sender.isBusy());
    EXPECT_TRUE(m_view.connection.isEmpty());
    EXPECT_TRUE(m_view.outcome.isEmpty());
}

TEST_F(SenderTest, EachPacketGetsItsOwnConnectionInOrder)
{
    LoopbackTv tv;
    // A name makes every connect wait for the resolver, so the packets that
    // follow the first one arrive while a send is under way and are held.
    configure(u"localhost"_s, QString::number(tv.port()));

    m_sender.sendPacket("first");
    m_sender.sendPacket("second");
    m_sender.sendPacket("third");
    EXPECT_EQ(m_sender.heldCount(), 2);

    ASSERT_TRUE(tv.waitForClosedConnections(3));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), (QList<QByteArray> {"first\r\n", "second\r\n", "third\r\n"}));
    EXPECT_EQ(m_view.connection, QStringList(3, u"localhost    Baglandı"_s));
    EXPECT_EQ(m_view.outcome, QStringList(3, u"Key Code Send Ok"_s));
}

TEST_F(SenderTest, HeldPacketWithBadPortGoesToTheErrorReport)
{
    LoopbackTv tv;
    configure(u"localhost"_s, QString::number(tv.port()));
    m_sender.sendPacket("first");
    m_sender.sendPacket("second");
    // The held packet reads the settings when its turn comes.
    m_settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, u"not a port"_s);

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.errors.size(), 1);
    EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Ok"_s});
}

TEST_F(SenderTest, CloseDropsHeldPacketsAndStartsNothing)
{
    LoopbackTv tv;
    configure(u"localhost"_s, QString::number(tv.port()));
    m_sender.sendPacket("first");
    m_sender.sendPacket("held");
    m_sender.close();
    m_sender.sendPacket("after close");

    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(tv.waitForClosedConnections(1));
    EXPECT_EQ(tv.received(), QList<QByteArray> {"first\r\n"});
}

// A client that only records, so the default address is shown without
// any packet leaving the machine.
class RecordingClient final : public TcpClient {
public:
    QStringList calls;
    void setEvents(TcpClientEvents *) override { }
    void setRemoteHost(const QString &host) override { calls << u"host "_s + host; }
    void setRemotePort(const QString &port) override { calls << u"port "_s + port; }
    void connectToHost() override { calls << u"connect"_s; }
    qint64 sendLine(const QByteArray &, QByteArrayView) override { return -1; }
    void disconnectFromHost() override { }
};

TEST(SenderDefaults, MissingKeysGiveTheDefaultTvAddress)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    RecordingView view;
    RecordingClient client;
    PacketSender sender(client, settings, view);

    sender.sendPacket("x");

    EXPECT_EQ(client.calls,
              (QStringList{u"host 192.168.1.33"_s, u"port 55000"_s, u"connect"_s}));
}

TEST(SenderDefaults, PresentEmptyKeysAreUsedAsTheyStand)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.writeString(u"samsung_tv"_s, u"remotehost"_s, u""_s);
    settings.writeString(u"samsung_tv"_s, u"remoteport"_s, u""_s);
    RecordingView view;
    RecordingClient client;
    PacketSender sender(client, settings, view);

    sender.sendPacket("x");

    EXPECT_EQ(client.calls, (QStringList{u"host "_s, u"port "_s, u"connect"_s}));
}

TEST(AddressLookup, PortTexts)
{
    const struct {
        QString text;
        std::optional<std::uint16_t> port;
    } cases[] = {
        {u"55000"_s, 55000}, {u""_s, 0},       {u"0"_s, 0},         {u"65535"_s, 65535},
        {u"http"_s, 80},     {u"ssh"_s, 22},   {u"65536"_s, {}},    {u"-1"_s, {}},
        {u"abc"_s, {}},      {u"55000x"_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookUpPort(c.text), c.port) << c.text.toStdString();
}

TEST(AddressLookup, HostTexts)
{
    const struct {
        QString text;
        HostKind kind;
    } cases[] = {
        {u""_s, HostKind::NoAddress},          {u"0.0.0.0"_s, HostKind::NoAddress},
        {u"127.0.0.1"_s, HostKind::DottedQuad}, {u"1.2.3"_s, HostKind::NoAddress},
        {u"1host"_s, HostKind::NoAddress},      {u"localhost"_s, HostKind::Name},
        {u" 127.0.0.1"_s, HostKind::Name},      {u"tv.example"_s, HostKind::Name},
    };
    for (const auto &c : cases)
        EXPECT_EQ(planHost(c.text).kind, c.kind) << c.text.toStdString();
    EXPECT_EQ(planHost(u"127.0.0.1"_s).address, htonl(INADDR_LOOPBACK));
}

} // namespace
