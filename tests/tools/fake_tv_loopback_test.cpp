// Runs the real fake-tv on 127.0.0.1 with a free port and talks to it over
// TCP. Every wait is bounded; the child is ended by its own PID.

#include "sample_packets.h"
#include "tv_answers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

constexpr int WaitMs = 5000;
constexpr int MaxWaits = 4;

// Whatever arrives on fd until it closes or nothing comes for a bounded time.
std::string readUntilClosed(int fd)
{
    std::string out;
    char buffer[512];
    pollfd readable {fd, POLLIN, 0};
    for (int i = 0; i < MaxWaits && ::poll(&readable, 1, WaitMs) == 1; ++i) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(count));
        i = 0;
    }
    return out;
}

// The fake-tv program as a child process, its output and error output read
// through pipes.
class FakeTvProcess {
public:
    FakeTvProcess() = default;
    FakeTvProcess(const FakeTvProcess &) = delete;
    FakeTvProcess &operator=(const FakeTvProcess &) = delete;
    ~FakeTvProcess() { kill(); }

    bool start(const std::vector<std::string> &args)
    {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> argv {TELEQUILL_FAKE_TV};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char *> pointers;
        for (std::string &arg : argv)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
        return m_pid > 0;
    }

    // The next line of output without its line break; empty if none came
    // within the bounded waits.
    std::string readLine()
    {
        pollfd readable {m_out, POLLIN, 0};
        for (int i = 0; i < MaxWaits && m_buffer.find('\n') == std::string::npos; ++i) {
            if (::poll(&readable, 1, WaitMs) != 1)
                continue;
            char chunk[512];
            const ssize_t count = ::read(m_out, chunk, sizeof chunk);
            if (count <= 0)
                break;
            m_buffer.append(chunk, static_cast<std::size_t>(count));
        }
        const auto end = m_buffer.find('\n');
        if (end == std::string::npos)
            return {};
        const std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
    }

    std::string errorOutput() { return readUntilClosed(m_err); }

    void signal(int number) const
    {
        if (m_pid > 0)
            ::kill(m_pid, number); // only the child this test started
    }

    // The exit code, or nothing if the child did not end normally in time.
    std::optional<int> waitForExit()
    {
        int status = 0;
        for (int i = 0; m_pid > 0 && i < WaitMs / 10; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
            }
            ::usleep(10'000);
        }
        return std::nullopt;
    }

    void kill()
    {
        if (m_pid > 0) {
            signal(SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        for (int *fd : {&m_out, &m_err}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
        m_buffer.clear();
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_buffer;
};

// A TCP connection to 127.0.0.1:port, its sends bounded in time; -1 if the
// connection failed, errno then says why.
int connectTo(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval bound {WaitMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in tv {};
    tv.sin_family = AF_INET;
    tv.sin_port = htons(port);
    tv.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&tv), sizeof tv) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

bool sendAll(int fd, const std::string &bytes)
{
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
        == static_cast<ssize_t>(bytes.size());
}

class FakeTvLoopback : public testing::Test {
protected:
    void SetUp() override { start({}, "listening"); }

    void start(const std::vector<std::string> &mode, const std::string &firstWord)
    {
        m_tv.kill();
        std::vector<std::string> args {"--host", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), mode.begin(), mode.end());
        ASSERT_TRUE(m_tv.start(args));
        const std::string first = m_tv.readLine();
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(first, match, std::regex(firstWord + R"( 127\.0\.0\.1:(\d+))")))
            << first;
        m_port = static_cast<std::uint16_t>(std::stoul(match[1]));
        ASSERT_NE(m_port, 0);
    }

    // One connection: connect, send, close.
    void send(const std::string &wire)
    {
        const int fd = connectTo(m_port);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        sendAll(fd, wire); // the fake TV may close early on a flood
        ::close(fd);
    }

    FakeTvProcess m_tv;
    std::uint16_t m_port = 0;
};

TEST_F(FakeTvLoopback, ReportsEachConnectionOnItsOwnLineInOrder)
{
    send(samples::KeyMuteWire);
    send(samples::KeyMuteWire.substr(0, 171) + "\n"); // LF without CR
    send(std::string(70 * 1024, 'x'));

    // 192.168.1.34 is sample packet content, never contacted.
    EXPECT_EQ(m_tv.readLine(),
        R"(key "KEY_MUTE" pc="192.168.1.34" )"
        R"(mac="00-11-22-33-44-55" name="Vornek Telequill")");
    EXPECT_EQ(m_tv.readLine(),
        "error: after the packet: found 0x0A at offset 171, expected CR LF (0x0D 0x0A)");
    EXPECT_EQ(m_tv.readLine(), "error: connection sent more than 65536 bytes");
}

// A PC that never closes holds the line for five seconds; connections that
// came and closed meanwhile wait their turn and are reported in order after.
TEST_F(FakeTvLoopback, WaitingConnectionsFollowOneThatNeverCloses)
{
    const int stuck = connectTo(m_port);
    ASSERT_GE(stuck, 0);
    ASSERT_TRUE(sendAll(stuck, samples::KeyMuteWire.substr(0, 10)));
    send(samples::KeyMuteWire);
    send({});

    EXPECT_EQ(m_tv.readLine(), "error: connection still open after 5000 ms (10 bytes received)");
    EXPECT_TRUE(m_tv.readLine().starts_with(R"(key "KEY_MUTE")"));
    EXPECT_EQ(m_tv.readLine(), "error: empty connection: no bytes received");
    ::close(stuck);
}

// A TV whose remote service is down: every attempt is refused, none stands.
class FakeTvResetting : public FakeTvLoopback {
protected:
    void SetUp() override { start({"--reset"}, "resetting"); }
};

TEST_F(FakeTvResetting, RefusesEveryConnection)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(connectTo(m_port), -1);
        EXPECT_EQ(errno, ECONNREFUSED);
    }
    m_tv.signal(SIGTERM);
    EXPECT_EQ(m_tv.waitForExit(), 0);
}

TEST_F(FakeTvLoopback, EndsCleanlyOnSigtermAndSigint)
{
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        start({}, "listening");
        m_tv.signal(number);
        EXPECT_EQ(m_tv.waitForExit(), 0);
    }
}

// Sends like Telequill: the packet, then only the sending side shut down;
// returns whatever the TV sends back until it closes (bounded waits).
std::string sendAndReadAnswer(std::uint16_t port, const std::string &wire)
{
    const int fd = connectTo(port);
    std::string answer;
    if (fd >= 0 && sendAll(fd, wire) && ::shutdown(fd, SHUT_WR) == 0)
        answer = readUntilClosed(fd);
    if (fd >= 0)
        ::close(fd);
    return answer;
}

// Each answer mode, over two connections: the ask modes ask once, and once
// their user has answered, answer every later connection at once.
TEST_F(FakeTvLoopback, AnswersAsItsModeSays)
{
    const std::string allowed = faketv::answerFrame("\x64\x00\x01\x00"s);
    const std::string refused = faketv::answerFrame("\x64\x00\x00\x00"s);
    const std::string asking = faketv::answerPlan(faketv::AnswerMode::AskThenAllow, false).now;
    const std::string noise = faketv::answerPlan(faketv::AnswerMode::Noise, false).now;
    const struct {
        std::string mode;
        std::string first;
        std::string second;
    } cases[] = {
        {"silent", {}, {}},
        {"allow", allowed, allowed},
        {"refuse", refused, refused},
        {"ask-then-allow", asking + allowed, allowed},
        {"ask-then-refuse", asking + refused, refused},
        {"noise", noise, noise},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        start({"--answer", c.mode, "--question-delay", "200"}, "listening");
        EXPECT_EQ(sendAndReadAnswer(m_port, samples::KeyMuteWire), c.first);
        EXPECT_EQ(sendAndReadAnswer(m_port, samples::KeyMuteWire), c.second);
        // The reports are as ever.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(m_tv.readLine().starts_with(R"(key "KEY_MUTE")"));
    }
}

// What a script sees on a bad command line: the exit code and one message.
TEST(FakeTvOptions, BadCommandLinesAreRefused)
{
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    } cases[] = {
        {{"--port", "0", "--answer", "maybe"}, 2, "fake-tv: not an answer mode: maybe\n"},
        {{"--bogus"}, 1, "fake-tv: Unknown option 'bogus'.\n"},
        {{"--reset", "--host", "::1"}, 2, "fake-tv: --reset takes an IPv4 address\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        FakeTvProcess tv;
        ASSERT_TRUE(tv.start(c.args));
        EXPECT_EQ(tv.waitForExit(), c.exitCode);
        EXPECT_EQ(tv.errorOutput(), c.error);
    }
}

} // namespace
