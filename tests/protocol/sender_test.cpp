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

    void SetOutcomeText(const QString &text) override { outcome << text; }
    void SetConnectionText(const QString &text) override { connection << text; }
    void Beep() override { ++beeps; }
    void ShowError(const QString &message) override { errors << message; }
};

// A loopback TV: keeps every connection's bytes, in the order they came.
class LoopbackTv {
public:
    LoopbackTv()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    quint16 Port() const { return m_server.serverPort(); }
    int Accepted() const { return static_cast<int>(m_connections.size()); }

    // True once `count` connections have been closed by the sender.
    bool WaitForClosedConnections(int count)
    {
        return RunEventsUntil([&] {
            return std::count_if(m_connections.begin(), m_connections.end(),
                                 [](const auto &c) { return c->closed; })
                   >= count;
        }, 3000);
    }

    QList<QByteArray> Received() const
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

    void Configure(const QString &host, const QString &port)
    {
        m_settings.WriteString(u"Samsung_TV"_s, u"RemoteHost"_s, host);
        m_settings.WriteString(u"Samsung_TV"_s, u"RemotePort"_s, port);
    }

    bool WaitIdle()
    {
        return RunEventsUntil([&] { return !m_sender.Busy() && m_sender.HeldCount() == 0; });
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
    Configure(u"127.0.0.1"_s, QString::number(tv.Port()));
    const QByteArray packet("\x00\x13\x00zero bytes inside\x00", 21);

    m_sender.SendPacket(packet);

    ASSERT_TRUE(tv.WaitForClosedConnections(1));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(tv.Received(), QList<QByteArray>{packet + "\r\n"});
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
    Configure(u"127.0.0.1"_s, QString::number(closedPort));

    m_sender.SendPacket("x");

    ASSERT_TRUE(WaitIdle());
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
        Configure(host, QString::number(tv.Port()));
        m_sender.SendPacket("x");
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(m_view.connection, QStringList{host + u"   hata_99"_s});
        EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Error"_s});
    }
    RunEventsUntil([] { return false; }, 300); // let a stray connection arrive
    EXPECT_EQ(tv.Accepted(), 0);
}

TEST_F(SenderTest, BadPortIsRaisedAndChangesNoStatus)
{
    Configure(u"127.0.0.1"_s, u"no-such-service"_s);
    try {
        m_sender.SendPacket("x");
        FAIL() << "no error raised";
    } catch (const PortConversionError &error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(u"'no-such-service'"_s), -1);
    }
    EXPECT_FALSE(m_sender.Busy());
    EXPECT_TRUE(m_view.connection.isEmpty());
    EXPECT_TRUE(m_view.outcome.isEmpty());
}

TEST_F(SenderTest, EachPacketGetsItsOwnConnectionInOrder)
{
    LoopbackTv tv;
    // A name makes every connect wait for the resolver, so the packets that
    // follow the first one arrive while a send is under way and are held.
    Configure(u"localhost"_s, QString::number(tv.Port()));

    m_sender.SendPacket("first");
    m_sender.SendPacket("second");
    m_sender.SendPacket("third");
    EXPECT_EQ(m_sender.HeldCount(), 2);

    ASSERT_TRUE(tv.WaitForClosedConnections(3));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(tv.Received(),
              (QList<QByteArray>{"first\r\n", "second\r\n", "third\r\n"}));
    EXPECT_EQ(m_view.connection, QStringList(3, u"localhost    Baglandı"_s));
    EXPECT_EQ(m_view.outcome, QStringList(3, u"Key Code Send Ok"_s));
}

TEST_F(SenderTest, HeldPacketWithBadPortGoesToTheErrorReport)
{
    LoopbackTv tv;
    Configure(u"localhost"_s, QString::number(tv.Port()));
    m_sender.SendPacket("first");
    m_sender.SendPacket("second");
    // The held packet reads the settings when its turn comes.
    m_settings.WriteString(u"Samsung_TV"_s, u"RemotePort"_s, u"not a port"_s);

    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(m_view.errors.size(), 1);
    EXPECT_EQ(m_view.outcome, QStringList{u"Key Code Send Ok"_s});
}

TEST_F(SenderTest, CloseDropsHeldPacketsAndStartsNothing)
{
    LoopbackTv tv;
    Configure(u"localhost"_s, QString::number(tv.Port()));
    m_sender.SendPacket("first");
    m_sender.SendPacket("held");
    m_sender.Close();
    m_sender.SendPacket("after close");

    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(tv.WaitForClosedConnections(1));
    EXPECT_EQ(tv.Received(), QList<QByteArray>{"first\r\n"});
}

// A client that only records, so the default address is shown without
// any packet leaving the machine.
class RecordingClient final : public TcpClient {
public:
    QStringList calls;
    void SetEvents(TcpClientEvents *) override {}
    void SetRemoteHost(const QString &host) override { calls << u"host "_s + host; }
    void SetRemotePort(const QString &port) override { calls << u"port "_s + port; }
    void Connect() override { calls << u"connect"_s; }
    qint64 SendLine(const QByteArray &, QByteArrayView) override { return -1; }
    void Disconnect() override {}
};

TEST(SenderDefaults, MissingKeysGiveTheDefaultTvAddress)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    RecordingView view;
    RecordingClient client;
    PacketSender sender(client, settings, view);

    sender.SendPacket("x");

    EXPECT_EQ(client.calls,
              (QStringList{u"host 192.168.1.33"_s, u"port 55000"_s, u"connect"_s}));
}

TEST(SenderDefaults, PresentEmptyKeysAreUsedAsTheyStand)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.WriteString(u"samsung_tv"_s, u"remotehost"_s, u""_s);
    settings.WriteString(u"samsung_tv"_s, u"remoteport"_s, u""_s);
    RecordingView view;
    RecordingClient client;
    PacketSender sender(client, settings, view);

    sender.SendPacket("x");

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
        EXPECT_EQ(LookupPort(c.text), c.port) << c.text.toStdString();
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
        EXPECT_EQ(PlanHost(c.text).kind, c.kind) << c.text.toStdString();
    EXPECT_EQ(PlanHost(u"127.0.0.1"_s).address, htonl(INADDR_LOOPBACK));
}

} // namespace
