// Runs the real fake-tv on 127.0.0.1 with a free port and talks to it over
// TCP. Every wait is bounded; the child is ended by its own PID.

#include "sample_packets.h"
#include "tv_answers.h"

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int WaitMs = 5000;
constexpr int MaxWaits = 4;

class FakeTvLoopback : public testing::Test {
protected:
    void SetUp() override { start({}, u"listening"_s); }

    void start(const QStringList &mode, const QString &firstWord)
    {
        m_tv.setProgram(QStringLiteral(TELEQUILL_FAKE_TV));
        m_tv.setArguments(QStringList {u"--host"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s} + mode);
        m_tv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_tv.start();
        ASSERT_TRUE(m_tv.waitForStarted(WaitMs));
        const QByteArray first = readLine();
        const auto match = QRegularExpression(u"^"_s + firstWord + u" 127\\.0\\.0\\.1:(\\d+)$"_s)
                               .match(QString::fromLatin1(first));
        ASSERT_TRUE(match.hasMatch()) << first.toStdString();
        m_port = match.captured(1).toUShort();
        ASSERT_NE(m_port, 0);
    }

    void TearDown() override
    {
        if (m_tv.state() == QProcess::NotRunning)
            return;
        m_tv.kill(); // SIGKILL to the child's PID, only if it outlived the test
        m_tv.waitForFinished(WaitMs);
    }

    // The next line of the fake TV's output, without its line break; empty if
    // none came within the bounded waits.
    QByteArray readLine()
    {
        for (int i = 0; i < MaxWaits && !m_tv.canReadLine(); ++i)
            m_tv.waitForReadyRead(WaitMs);
        return m_tv.readLine().trimmed();
    }

    // One connection: connect, send, close our side and wait until it is down.
    void send(const QByteArray &wire)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
        ASSERT_TRUE(socket.waitForConnected(WaitMs)) << socket.errorString().toStdString();
        socket.write(wire);
        socket.waitForBytesWritten(WaitMs);
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(WaitMs);
    }

    QProcess m_tv;
    quint16 m_port = 0;
};

TEST_F(FakeTvLoopback, ReportsEachConnectionOnItsOwnLineInOrder)
{
    send(samples::KeyMuteWire);
    send(samples::KeyMuteWire.first(171) + "\n"_ba); // LF without CR
    send(QByteArray(70 * 1024, 'x'));

    // 192.168.1.34 is sample packet content, never contacted.
    EXPECT_EQ(readLine().toStdString(),
        R"(key "KEY_MUTE" pc="192.168.1.34" )"
        R"(mac="00-11-22-33-44-55" name="Vornek Telequill")");
    EXPECT_EQ(readLine().toStdString(),
        "error: after the packet: found 0x0A at offset 171, expected CR LF (0x0D 0x0A)");
    EXPECT_EQ(readLine().toStdString(), "error: connection sent more than 65536 bytes");
}

// A TV whose remote service is down: every attempt is refused, none stands.
class FakeTvResetting : public FakeTvLoopback {
protected:
    void SetUp() override { start({u"--reset"_s}, u"resetting"_s); }
};

TEST_F(FakeTvResetting, RefusesEveryConnection)
{
    for (int i = 0; i < 2; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
        EXPECT_FALSE(socket.waitForConnected(WaitMs));
        EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    }
    m_tv.terminate();
    ASSERT_TRUE(m_tv.waitForFinished(WaitMs));
    EXPECT_EQ(m_tv.exitCode(), 0);
}

TEST_F(FakeTvLoopback, EndsCleanlyOnSigterm)
{
    m_tv.terminate(); // SIGTERM to the child's PID
    ASSERT_TRUE(m_tv.waitForFinished(WaitMs));
    EXPECT_EQ(m_tv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_tv.exitCode(), 0);
}

// Sends like Telequill: the packet, then only the sending side shut down;
// returns whatever the TV sends back until it closes (bounded waits).
QByteArray sendAndReadAnswer(quint16 port, const QByteArray &wire)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in tv {};
    tv.sin_family = AF_INET;
    tv.sin_port = htons(port);
    tv.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&tv), sizeof tv) == 0
        && ::send(fd, wire.constData(), size_t(wire.size()), MSG_NOSIGNAL) == wire.size()
        && ::shutdown(fd, SHUT_WR) == 0) {
        char buffer[512];
        pollfd readable {fd, POLLIN, 0};
        for (int i = 0; i < MaxWaits && ::poll(&readable, 1, WaitMs) == 1; ++i) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            answer.append(buffer, count);
            i = 0;
        }
    }
    ::close(fd);
    return answer;
}

// Each answer mode, over two connections: the ask modes ask once, and once
// their user has answered, answer every later connection at once.
TEST_F(FakeTvLoopback, AnswersAsItsModeSays)
{
    const QByteArray allowed = faketv::answerFrame(QByteArrayView("\x64\x00\x01\x00", 4));
    const QByteArray refused = faketv::answerFrame(QByteArrayView("\x64\x00\x00\x00", 4));
    const QByteArray asking = faketv::answerPlan(faketv::AnswerMode::AskThenAllow, false).now;
    const struct {
        QString mode;
        QByteArray first;
        QByteArray second;
    } cases[] = {
        {u"silent"_s, {}, {}},
        {u"allow"_s, allowed, allowed},
        {u"refuse"_s, refused, refused},
        {u"ask-then-allow"_s, asking + allowed, allowed},
        {u"ask-then-refuse"_s, asking + refused, refused},
        {u"noise"_s, faketv::answerPlan(faketv::AnswerMode::Noise, false).now,
            faketv::answerPlan(faketv::AnswerMode::Noise, false).now},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        TearDown();
        start({u"--answer"_s, c.mode, u"--question-delay"_s, u"200"_s}, u"listening"_s);
        EXPECT_EQ(sendAndReadAnswer(m_port, samples::KeyMuteWire), c.first);
        EXPECT_EQ(sendAndReadAnswer(m_port, samples::KeyMuteWire), c.second);
        // The reports are as ever.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(readLine().startsWith("key \"KEY_MUTE\""));
    }
}

TEST(FakeTvOptions, AnUnknownAnswerModeIsRefused)
{
    QProcess tv;
    tv.start(QStringLiteral(TELEQUILL_FAKE_TV), {u"--port"_s, u"0"_s, u"--answer"_s, u"maybe"_s});
    ASSERT_TRUE(tv.waitForFinished(WaitMs));
    EXPECT_EQ(tv.exitCode(), 2);
    EXPECT_EQ(tv.readAllStandardError(), "fake-tv: not an answer mode: maybe\n");
}

} // namespace
