// The real search inside a private network namespace, with short times:
// what it reports, that its connections carry no byte, and that cancel(),
// destruction and a restart leave nothing running and no signal behind.

#include "network_tv_search.h"
#include "private_network.h"

#include "event_loop.h"

#include <QDir>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString Device = u"10.1.0.2"_s;

// Short enough for a quick test, long enough for a loaded machine.
SearchTimes quickTimes()
{
    SearchTimes times;
    times.roundGap = 20ms;
    times.answerWindow = 200ms;
    times.description = 300ms;
    times.answerCheck = 300ms;
    times.probe = 150ms;
    times.defaultLimit = 3000ms;
    return times;
}

std::vector<InterfaceAddress> privateInterface()
{
    return {{PrivateInterface, *parseIpv4("10.1.0.1"), *parseIpv4("255.255.255.0")}};
}

int openFileCount()
{
    return static_cast<int>(QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System).size());
}

// A TV's remote-control port on the device's address: counts connections
// and the bytes that came over them.
class ListeningTv {
public:
    ListeningTv()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress(Device), 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket] { m_bytes += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_bytes += socket->readAll();
                    ++m_closed;
                    socket->deleteLater(); // its descriptor goes with it
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    int closed() const { return m_closed; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QTcpServer m_server;
    int m_connections = 0;
    int m_closed = 0;
    QByteArray m_bytes;
};

class NetworkTvSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto problem = enterPrivateNetwork())
            GTEST_SKIP() << *problem;
        tv.emplace();
        QCoreApplication::processEvents();
        filesBefore = openFileCount();
    }

    std::unique_ptr<NetworkTvSearch> makeSearch(SearchTimes times = quickTimes())
    {
        return std::make_unique<NetworkTvSearch>(privateInterface, times);
    }

    // Nothing of the search is left open. The TV's side of a connection
    // goes once the TV has seen it closed.
    void expectAllClosed()
    {
        EXPECT_TRUE(runEventsUntil([&] { return openFileCount() == filesBefore; }, 2000))
            << openFileCount() << " files open, " << filesBefore << " before";
    }

    // Nothing of the search is left open right now (the TV holds no
    // connection of it).
    void expectClosedAtOnce() { EXPECT_EQ(openFileCount(), filesBefore); }

    // Runs the event loop for ms milliseconds.
    static void runEventsFor(int ms)
    {
        const QDeadlineTimer until(ms);
        runEventsUntil([&] { return until.hasExpired(); }, ms + 1000);
    }

    std::optional<ListeningTv> tv;
    int filesBefore = 0;
};

TEST_F(NetworkTvSearchTest, TheProbeFindsATvWithAnEmptyConnection)
{
    const auto search = makeSearch();
    QSignalSpy found(search.get(), &TvSearch::tvFound);
    QSignalSpy finished(search.get(), &TvSearch::finished);
    search->start(tv->port());
    EXPECT_TRUE(search->isRunning());
    EXPECT_EQ(finished.size(), 0); // never from inside start()

    ASSERT_TRUE(runEventsUntil([&] { return finished.size() == 1; }));
    const FoundTv expected {Device.toStdString(), tv->port(), {}, {},
        Device.toStdString()}; // reached over its own address
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0][0].value<FoundTv>(), expected);
    EXPECT_EQ(finished[0][0].value<QList<FoundTv>>(), QList<FoundTv> {expected});
    EXPECT_FALSE(search->isRunning());
    expectAllClosed();

    ASSERT_TRUE(runEventsUntil([&] { return tv->closed() == 1; }));
    EXPECT_EQ(tv->connections(), 1);
    EXPECT_EQ(tv->bytes(), QByteArray());
}

TEST_F(NetworkTvSearchTest, APortNobodyListensOnFindsNothing)
{
    const auto search = makeSearch();
    QSignalSpy finished(search.get(), &TvSearch::finished);
    search->start(9); // discard: nobody listens in the private network
    ASSERT_TRUE(runEventsUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished[0][0].value<QList<FoundTv>>(), QList<FoundTv>());
    expectAllClosed();
}

TEST_F(NetworkTvSearchTest, CancelAtAnyMomentLeavesNothingBehind)
{
    // Right away, while answers are awaited, once the probe found the TV and
    // goes on with the rest of the subnet.
    for (const int afterMs : {0, 100, -1}) {
        SCOPED_TRACE(afterMs);
        const auto search = makeSearch();
        QSignalSpy found(search.get(), &TvSearch::tvFound);
        QSignalSpy finished(search.get(), &TvSearch::finished);
        search->start(tv->port());
        if (afterMs >= 0)
            runEventsFor(afterMs);
        else
            ASSERT_TRUE(runEventsUntil([&] { return found.size() == 1 && tv->closed() == 1; }));
        const qsizetype foundBefore = found.size();
        search->cancel();
        EXPECT_FALSE(search->isRunning());
        expectClosedAtOnce();
        // Longer than the whole search would take: nothing more comes.
        runEventsFor(1000);
        EXPECT_EQ(found.size(), foundBefore);
        EXPECT_EQ(finished.size(), 0);
        expectAllClosed();
    }
}

TEST_F(NetworkTvSearchTest, DestroyedWhileProbingLeavesNothingBehind)
{
    auto search = makeSearch();
    QObject receiver;
    int found = 0;
    int finished = 0;
    QObject::connect(search.get(), &TvSearch::tvFound, &receiver, [&] { ++found; });
    QObject::connect(search.get(), &TvSearch::finished, &receiver, [&] { ++finished; });
    search->start(tv->port());
    // The TV comes first in the probe; the rest of the subnet is still pending.
    ASSERT_TRUE(runEventsUntil([&] { return found == 1 && tv->closed() == 1; }));
    search.reset();
    expectClosedAtOnce();
    runEventsFor(1000);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(NetworkTvSearchTest, ARestartFromTheFoundSignalDropsTheFirstSearch)
{
    const auto search = makeSearch();
    QSignalSpy finished(search.get(), &TvSearch::finished);
    int foundCount = 0;
    QObject::connect(search.get(), &TvSearch::tvFound, search.get(), [&] {
        if (++foundCount == 1)
            search->start(tv->port());
    });
    search->start(tv->port());
    ASSERT_TRUE(runEventsUntil([&] { return finished.size() == 1; }));
    runEventsFor(1000);
    EXPECT_EQ(foundCount, 2); // once in each search
    EXPECT_EQ(finished.size(), 1); // the second search's end only
    expectAllClosed();
}

TEST_F(NetworkTvSearchTest, TheLimitEndsTheSearchWithWhatIsKnown)
{
    SearchTimes slow = quickTimes();
    slow.probe = 20000ms; // the probe's silent addresses would take a minute and more
    const auto search = makeSearch(slow);
    QSignalSpy finished(search.get(), &TvSearch::finished);
    search->start(tv->port(), 1000);
    ASSERT_TRUE(runEventsUntil([&] { return finished.size() == 1; }, 15000));
    const FoundTv expected {Device.toStdString(), tv->port(), {}, {}, Device.toStdString()};
    EXPECT_EQ(finished[0][0].value<QList<FoundTv>>(), QList<FoundTv> {expected});
    expectAllClosed();
}

TEST_F(NetworkTvSearchTest, NoInterfaceEndsAtOnceFromTheEventLoop)
{
    NetworkTvSearch search([] { return std::vector<InterfaceAddress>(); }, quickTimes());
    QSignalSpy finished(&search, &TvSearch::finished);
    search.start(55000);
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(runEventsUntil([&] { return finished.size() == 1; }, 1000));
    EXPECT_EQ(finished[0][0].value<QList<FoundTv>>(), QList<FoundTv>());
}

} // namespace
