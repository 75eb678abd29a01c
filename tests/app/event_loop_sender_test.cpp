// The window's sender, the sending machine on Qt's event loop, wired to
// the settings file as the window wires it, against listeners on loopback
// in a network namespace of the test's own (needs root and ip, skipped
// otherwise): nothing leaves it.

#include "address_lookup.h"
#include "event_loop.h"
#include "event_loop_sender.h"
#include "lookup_gate.h"
#include "loopback_tv.h"
#include "private_network.h"
#include "recording_view.h"
#include "settings_file.h"
#include "settings_target.h"
#include "target_plan.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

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
    // All that the first connection through since open() carried.
    QByteArray firstArrival()
    {
        const int peer = ::accept(m_listener, nullptr, nullptr);
        QByteArray bytes;
        char buffer[256];
        for (ssize_t count; peer >= 0 && (count = ::read(peer, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, count);
        ::close(peer);
        return bytes;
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

using Connections = std::vector<ShownConnection>;
using Outcomes = std::vector<bool>;

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto problem = enterPrivateNetwork())
            GTEST_SKIP() << *problem;
        ASSERT_TRUE(m_dir.isValid());
    }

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

    EventLoopSender &sender() { return m_sender; }

    QTemporaryDir m_dir;
    SettingsFile m_settings {m_dir.filePath(u"Telequill.ini"_s).toStdString()};
    SettingsTargetSource m_targets {m_settings};
    RecordingView m_view;
    EventLoopSender m_sender {[this] { return attemptTarget(m_targets.currentTarget()); }, m_view};
};

TEST_F(LoopbackTest, DeliversThePacketWithCrLfThenCloses)
{
    LoopbackTv tv;
    configure(u"127.0.0.1"_s, QString::number(tv.port()));
    const QByteArray packet("\x00\x13\x00zero bytes inside\x00", 21);

    sender().sendPacket(packet.toStdString());

    ASSERT_TRUE(tv.waitForClosedConnections(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), QList<QByteArray> {packet + "\r\n"});
    EXPECT_EQ(m_view.connections, (Connections {{"127.0.0.1", 0}}));
    EXPECT_EQ(m_view.outcomes, Outcomes {true});
}

TEST_F(LoopbackTest, RefusedConnectionReportsTheSystemCodeOnce)
{
    configure(u"127.0.0.1"_s, QString::number(closedLoopbackPort()));

    sender().sendPacket("x");

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connections, (Connections {{"127.0.0.1", ECONNREFUSED}}));
    EXPECT_EQ(m_view.outcomes, Outcomes {false});
}

TEST_F(LoopbackTest, AnUnansweredConnectEndsAtTheTimeoutAndNeverConnectsLater)
{
    BlackHole hole;
    configure(u"127.0.0.1"_s, QString::number(hole.port()), u"300"_s);

    sender().sendPacket("lost");
    sender().sendPacket("held");
    ASSERT_TRUE(sender().isBusy());

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connections, (Connections {{"127.0.0.1", ETIMEDOUT}}));
    EXPECT_EQ(m_view.outcomes, Outcomes {false});
    EXPECT_EQ(m_view.activities.back(), (SendActivity {false, 0, 1}));

    // The kernel would send the SYN again after a second; an attempt that
    // was really given up has no socket left to send it.
    hole.open();
    runEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(hole.arrivals(), 0);
}

// As across a network: the connect is still under way when connect()
// returns, so the packet waits for the socket to turn writable, and goes once.
TEST_F(LoopbackTest, AHandshakeThatEndsLaterDeliversThePacketOnce)
{
    BlackHole hole; // the first SYN is dropped
    configure(u"127.0.0.1"_s, QString::number(hole.port()), u"5000"_s);

    sender().sendPacket("late");
    ASSERT_TRUE(sender().isBusy());
    hole.open(); // the kernel's retry, a second later, gets through

    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_view.connections, (Connections {{"127.0.0.1", 0}}));
    EXPECT_EQ(m_view.outcomes, Outcomes {true});
    EXPECT_EQ(hole.firstArrival(), QByteArray("late\r\n"));
}

// A packet taken back while its handshake is under way has no socket left:
// the kernel's retry of its SYN finds nothing to complete, and nothing
// reports a failure. The next packet goes as ever.
TEST_F(LoopbackTest, AConnectTakenBackNeverCompletesLater)
{
    BlackHole hole; // the first SYN is dropped
    configure(u"127.0.0.1"_s, QString::number(hole.port()), u"5000"_s);

    const ConnectionId repeat = sender().sendPacket("repeat");
    ASSERT_TRUE(sender().isBusy());
    EXPECT_TRUE(sender().withdraw(repeat));
    EXPECT_FALSE(sender().isBusy());
    hole.open(); // the kernel's retry, a second later, would get through
    runEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(hole.arrivals(), 0);
    EXPECT_TRUE(m_view.outcomes.empty());
    EXPECT_TRUE(m_view.connections.empty());
    EXPECT_FALSE(sender().withdraw(repeat));

    sender().sendPacket("next");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(hole.firstArrival(), QByteArray("next\r\n"));
    EXPECT_EQ(m_view.outcomes, Outcomes {true});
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
        EXPECT_EQ(m_view.connections, (Connections {{host.toStdString(), NoAddressError}}));
        EXPECT_EQ(m_view.outcomes, Outcomes {false});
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
        EXPECT_EQ(m_view.connections, (Connections {{c.host.toStdString(), NoAddressError}}));
        EXPECT_EQ(m_view.outcomes, Outcomes {false});
    }
    runEventsUntil([] { return false; }, 300); // let a stray connection arrive
    EXPECT_EQ(tv.accepted(), 0);
}

// A port text that is no port at all is known at once; a service name is
// looked up off the GUI thread, and one the services database does not know
// is reported once that lookup is over, the clicks held behind it dropped.
// Either way the view is told, and no status changes.
TEST_F(LoopbackTest, ABadPortIsShownAndChangesNoStatus)
{
    const struct {
        const char *port;
        bool lookedUp;
    } cases[] = {{"99999", false}, {"no-such-service", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        m_view = {};
        configure(u"127.0.0.1"_s, QString::fromLatin1(c.port));

        sender().sendPacket("first");
        EXPECT_EQ(sender().isBusy(), c.lookedUp);
        if (c.lookedUp)
            sender().sendPacket("held");

        ASSERT_TRUE(runEventsUntil([&] { return !m_view.portErrors.empty(); }));
        EXPECT_EQ(m_view.portErrors, std::vector<std::string> {c.port});
        EXPECT_FALSE(sender().isBusy());
        EXPECT_EQ(sender().heldCount(), 0);
        EXPECT_EQ(m_view.activities.back(), (SendActivity {false, 0, c.lookedUp ? 1u : 0u}));
        EXPECT_TRUE(m_view.connections.empty());
        EXPECT_TRUE(m_view.outcomes.empty());
    }
}

TEST_F(LoopbackTest, AKnownServiceNameLookedUpInTheBackgroundIsConnectedTo)
{
    // "discard" is port 9 in every services database; nothing need listen.
    configure(u"127.0.0.1"_s, u"discard"_s);

    sender().sendPacket("x");
    EXPECT_TRUE(sender().isBusy()); // not looked up on the caller's thread

    ASSERT_TRUE(runEventsUntil([&] { return !m_view.outcomes.empty(); }));
    EXPECT_TRUE(m_view.portErrors.empty());
    EXPECT_EQ(m_view.connections, (Connections {{"127.0.0.1", ECONNREFUSED}}));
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
    EXPECT_EQ(m_view.connections, Connections(3, {"localhost", 0}));
    EXPECT_EQ(m_view.outcomes, Outcomes(3, true));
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
        std::vector<TvAnswer> answers;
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
        EXPECT_EQ(m_view.outcomes, Outcomes {true});
        ASSERT_TRUE(runEventsUntil([&] { return sender().readerCount() == 0; }));
    }
}

// A listener that sends while the sender tells it of a failure: its packet
// is not one of those held behind the failed attempt, and goes out.
TEST_F(LoopbackTest, APacketAskedForWhileAFailureIsToldGoesOut)
{
    BlackHole hole;
    LoopbackTv tv;
    configure(u"127.0.0.1"_s, QString::number(hole.port()), u"300"_s);
    int failures = 0;
    QObject::connect(&sender(), &EventLoopSender::packetDone, &sender(), [&](bool sent) {
        if (sent || failures++ > 0)
            return;
        configure(u"127.0.0.1"_s, QString::number(tv.port()));
        sender().sendPacket("again");
    });

    sender().sendPacket("lost");
    sender().sendPacket("held");

    ASSERT_TRUE(tv.waitForClosedConnections(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tv.received(), QList<QByteArray> {"again\r\n"});
    EXPECT_EQ(m_view.outcomes, (Outcomes {false, true}));
    EXPECT_EQ(failures, 1);
}

int openFileCount()
{
    return static_cast<int>(QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System).size());
}

// Gone while its packet waits for a lookup or a connect, with another held
// behind it: it leaves no socket open, nothing of it is told later, and
// nothing is sent.
TEST_F(LoopbackTest, ASenderGoneMidwayLeavesNothingBehind)
{
    LoopbackTv tv;
    BlackHole hole;
    const struct {
        const char *what;
        QString host;
        quint16 port;
    } cases[] = {
        {"looking up", u"localhost"_s, tv.port()},
        {"connecting", u"127.0.0.1"_s, hole.port()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QCoreApplication::processEvents();
        const int filesBefore = openFileCount();
        configure(c.host, QString::number(c.port));
        RecordingView view;
        {
            EventLoopSender sender(
                [this] { return attemptTarget(m_targets.currentTarget()); }, view);
            sender.sendPacket("first");
            sender.sendPacket("held");
            EXPECT_TRUE(sender.isBusy());
        }
        const std::size_t reports = view.activities.size();
        runEventsUntil([] { return false; }, 300); // let a stray lookup arrive
        EXPECT_EQ(view.activities.size(), reports);
        EXPECT_TRUE(view.outcomes.empty());
        EXPECT_EQ(openFileCount(), filesBefore);
    }
    EXPECT_EQ(tv.accepted(), 0);
}

// A resolver that hangs: the window goes on meanwhile, the attempt ends at
// its connect timeout with the clicks held behind it, and the late answer
// is never used.
TEST_F(LoopbackTest, AHangingLookupNeitherStopsTheEventLoopNorOutlastsTheTimeout)
{
    LoopbackTv tv;
    configure(u"tv.example"_s, QString::number(tv.port()), u"300"_s);
    const LookupGate gate;
    EventLoopSender sender([this] { return attemptTarget(m_targets.currentTarget()); }, m_view,
        [lookup = gate.lookup({htonl(INADDR_LOOPBACK)})](const std::string &) { return lookup(); });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(10);

    sender.sendPacket("first");
    sender.sendPacket("held");
    ASSERT_TRUE(runEventsUntil([&] { return !sender.isBusy(); }));
    EXPECT_EQ(gate.asked(), 1);
    EXPECT_GE(ticks, 5); // 300 ms of a 10 ms timer, loosely
    EXPECT_EQ(m_view.connections, (Connections {{"tv.example", NameLookupTimedOutError}}));
    EXPECT_EQ(m_view.activities.back(), (SendActivity {false, 0, 1}));

    gate.open();
    ASSERT_TRUE(gate.waitAnswered(1));
    runEventsUntil([] { return false; }, 200); // let the late answer arrive
    EXPECT_EQ(m_view.outcomes, Outcomes {false});
    EXPECT_EQ(tv.accepted(), 0);
}

} // namespace
