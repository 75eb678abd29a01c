// The real client and timer, wired as the programs use them, against
// listeners on this machine's loopback: nothing leaves the machine.

#include "address_lookup.h"
#include "event_loop.h"
#include "loopback_tv.h"
#include "sender_fakes.h"
#include "settings_file.h"
#include "wired_sender.h"

#include <QList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A loopback port whose SYNs vanish, like a TV behind a dead link: the
// listener's backlog holds one connection that is never taken, and the
// kernel drops every further SYN instead of answering it.
class BlackHole {
public:
    BlackHole()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length), 0);
        EXPECT_EQ(::listen(m_listener, 0), 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(m_filler, reinterpret_cast<sockaddr *>(&address), length), 0);
    }
    // Takes the queued connection, so a SYN sent from now on is answered.
    void open()
    {
        ::close(::accept(m_listener, nullptr, nullptr));
        ::fcntl(m_listener, F_SETFL, O_NONBLOCK);
    }
    // How many connections got through since open().
    int arrivals()
    {
        int count = 0;
        for (int peer; (peer = ::accept(m_listener, nullptr, nullptr)) >= 0; ++count)
            ::close(peer);
        return count;
    }
    ~BlackHole()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void configure(const QString &host, const QString &port, const QString &timeoutMs = {})
    {
        m_settings.writeString("Samsung_TV", "RemoteHost", host.toStdString());
        m_settings.writeString("Samsung_TV", "RemotePort", port.toStdString());
        if (!timeoutMs.isEmpty())
            m_settings.writeString("Samsung_TV", "ConnectTimeout", timeoutMs.toStdString());
    }

    bool waitIdle()
    {
        return runEventsUntil([&] { return !sender().isBusy() && sender().heldCount() == 0; });
    }

    PacketSender &sender() { return m_wired.sender(); }

    QTemporaryDir m_dir;
    SettingsFile m_settings {m_dir.filePath(u"Telequill.ini"_s).toStdString()};
    RecordingView m_view;
    WiredSender m_wired {m_settings, m_view};
    // As the window wires it: service names looked up off the caller's thread.
    WiredSender m_windowWired {m_settings, m_view, {}, PosixTcpClient::ServiceLookup::InBackground};
};

TEST_F(LoopbackTest, DeliversThePacketWithCrLfThenCloses)
{
    LoopbackTv tv;
    configure(u"127.0.0.1"_s, QString::number(tv.port()));
    const QByteArray packet("\x00\x13\x00zero bytes inside\x00", 21);

    sender().sendPacket(packet);

    ASSERT_TRUE(tv.waitForClosedConnections(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), QList<QByteArray> {packet + "\r\n"});
    EXPECT_EQ(m_view.connections, (QList<ShownConnection> {{u"127.0.0.1"_s, 0}}));
    EXPECT_EQ(m_view.outcomes, QList<bool> {true});
}

TEST_F(LoopbackTest, RefusedConnectionReportsTheSystemCodeOnce)
{
    configure(u"127.0.0.1"_s, QString::number(closedLoopbackPort()));

    sender().sendPacket("x");

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connections, (QList<ShownConnection> {{u"127.0.0.1"_s, ECONNREFUSED}}));
    EXPECT_EQ(m_view.outcomes, QList<bool> {false});
}

TEST_F(LoopbackTest, AnUnansweredConnectEndsAtTheTimeoutAndNeverConnectsLater)
{
    BlackHole hole;
    configure(u"127.0.0.1"_s, QString::number(hole.port()), u"300"_s);

    sender().sendPacket("lost");
    sender().sendPacket("held");
    ASSERT_TRUE(sender().isBusy());

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connections, (QList<ShownConnection> {{u"127.0.0.1"_s, ETIMEDOUT}}));
    EXPECT_EQ(m_view.outcomes, QList<bool> {false});
    EXPECT_EQ(m_view.activities.last(), (SendActivity {false, 0, 1}));

    // The kernel would send the SYN again after a second; an attempt that
    // was really given up has no socket left to send it.
    hole.open();
    runEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(hole.arrivals(), 0);
}

TEST_F(LoopbackTest, HostsWithoutUsableAddressNeverConnect)
{
    LoopbackTv tv; // 0.0.0.0 would reach this listener on Linux
    for (const QString &host : {u""_s, u"0.0.0.0"_s, u"127.0.0"_s, u"1.2.3.4.5"_s}) {
        SCOPED_TRACE(host.toStdString());
        m_view = {};
        configure(host, QString::number(tv.port()));
        sender().sendPacket("x");
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(m_view.connections, (QList<ShownConnection> {{host, NoAddressError}}));
        EXPECT_EQ(m_view.outcomes, QList<bool> {false});
    }
    runEventsUntil([] { return false; }, 300); // let a stray connection arrive
    EXPECT_EQ(tv.accepted(), 0);
}

// From a hand-edited file: the part before a NUL is a good address, and
// would be used without notice if the text were handed on as a C string.
TEST_F(LoopbackTest, AControlCharacterInHostOrPortMakesNoAddress)
{
    LoopbackTv tv;
    const QString port = QString::number(tv.port());
    const struct {
        QString host;
        QString port;
    } cases[] = {
        {u"127.0.0.1\0.10.9.9.99"_s, port},
        {u"localhost\x01"_s, port},
        {u"127.0.0.1"_s, port + u"\0"_s},
        {u"127.0.0.1"_s, u"\x1B"_s + port},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(escapeControlCharacters((c.host + u':' + c.port).toStdString()));
        m_view = {};
        configure(c.host, c.port);
        sender().sendPacket("x");
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(m_view.connections, (QList<ShownConnection> {{c.host, NoAddressError}}));
        EXPECT_EQ(m_view.outcomes, QList<bool> {false});
    }
    runEventsUntil([] { return false; }, 300); // let a stray connection arrive
    EXPECT_EQ(tv.accepted(), 0);
}

TEST_F(LoopbackTest, BadPortIsRaisedAndChangesNoStatus)
{
    configure(u"127.0.0.1"_s, u"no-such-service"_s);
    try {
        sender().sendPacket("x");
        FAIL() << "no error raised";
    } catch (const PortConversionError &error) {
        EXPECT_EQ(error.portText(), u"no-such-service"_s);
    }
    EXPECT_FALSE(sender().isBusy());
    EXPECT_TRUE(m_view.connections.isEmpty());
    EXPECT_TRUE(m_view.outcomes.isEmpty());
}

// The window's sender never waits for the services database: an unknown
// service name is reported once the lookup is over, to the view, and the
// clicks held behind it are dropped as for a port refused at once.
TEST_F(LoopbackTest, AnUnknownServiceNameLookedUpInTheBackgroundIsReportedLater)
{
    configure(u"127.0.0.1"_s, u"no-such-service"_s);
    PacketSender &window = m_windowWired.sender();

    window.sendPacket("first"); // raises nothing
    window.sendPacket("held");
    EXPECT_TRUE(window.isBusy());

    ASSERT_TRUE(runEventsUntil([&] { return !m_view.portErrors.isEmpty(); }));
    EXPECT_EQ(m_view.portErrors, QStringList {u"no-such-service"_s});
    EXPECT_FALSE(window.isBusy());
    EXPECT_EQ(window.heldCount(), 0);
    EXPECT_TRUE(m_view.connections.isEmpty());
    EXPECT_TRUE(m_view.outcomes.isEmpty());
}

TEST_F(LoopbackTest, AKnownServiceNameLookedUpInTheBackgroundIsConnectedTo)
{
    // "discard" is port 9 in every services database; nothing need listen.
    configure(u"127.0.0.1"_s, u"discard"_s);
    PacketSender &window = m_windowWired.sender();

    window.sendPacket("x");

    ASSERT_TRUE(runEventsUntil([&] { return !m_view.outcomes.isEmpty(); }));
    EXPECT_TRUE(m_view.portErrors.isEmpty());
    ASSERT_EQ(m_view.connections.size(), 1);
    EXPECT_EQ(m_view.connections[0].host, u"127.0.0.1"_s);
}

TEST_F(LoopbackTest, ANameIsLookedUpAndEachPacketGetsItsOwnConnectionInOrder)
{
    LoopbackTv tv;
    // A name makes every connect wait for the resolver, so the packets that
    // follow the first one arrive while a send is under way and are held.
    configure(u"localhost"_s, QString::number(tv.port()));

    sender().sendPacket("first");
    sender().sendPacket("second");
    sender().sendPacket("third");
    EXPECT_EQ(sender().heldCount(), 2);

    ASSERT_TRUE(tv.waitForClosedConnections(3));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), (QList<QByteArray> {"first\r\n", "second\r\n", "third\r\n"}));
    EXPECT_EQ(m_view.connections, QList<ShownConnection>(3, {u"localhost"_s, 0}));
    EXPECT_EQ(m_view.outcomes, QList<bool>(3, true));
}

TEST_F(LoopbackTest, ClosingDuringALookupSendsNothingLater)
{
    LoopbackTv tv;
    configure(u"localhost"_s, QString::number(tv.port()));
    sender().sendPacket("first");
    sender().sendPacket("held");
    sender().close();
    sender().sendPacket("after close");

    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(tv.waitForClosedConnections(1));
    runEventsUntil([] { return false; }, 200);
    EXPECT_EQ(tv.received(), QList<QByteArray> {"first\r\n"});
}

TEST_F(LoopbackTest, TheTvsAnswerIsReadOffThePacketsConnection)
{
    const QByteArray asking("\x00\x02\x00tv\x02\x00\x0A\x00", 9);
    const struct {
        const char *what;
        QByteArray answer;
        QList<TvAnswer> answers;
    } cases[] = {
        {"allowed", QByteArray("\x00\x00\x00\x04\x00\x64\x00\x01\x00", 9), {TvAnswer::Allowed}},
        {"asking, then refused", asking + QByteArray("\x00\x00\x00\x02\x00\x65\x00", 7),
            {TvAnswer::Asking, TvAnswer::Refused}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_view = {};
        LoopbackTv tv;
        tv.answerWith(c.answer);
        configure(u"127.0.0.1"_s, QString::number(tv.port()));

        sender().sendPacket("packet");

        ASSERT_TRUE(runEventsUntil([&] { return m_view.answers.size() == c.answers.size(); }));
        EXPECT_EQ(m_view.answers, c.answers);
        ASSERT_TRUE(tv.waitForClosedConnections(1));
        EXPECT_EQ(tv.received(), QList<QByteArray> {"packet\r\n"}); // sent as ever
        EXPECT_EQ(m_view.outcomes, QList<bool> {true});
        ASSERT_TRUE(runEventsUntil([&] { return sender().answerReaders().count() == 0; }));
    }
}

} // namespace
