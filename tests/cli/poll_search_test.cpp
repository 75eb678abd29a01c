// The poll() driver of the search in a network namespace of the test's
// own: a TV found by the probe over an empty connection, and nothing left
// open after the end. (The multicast search and the descriptions are run
// end to end against the fake devices.)

#include "poll_search.h"
#include "private_network.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using namespace std::chrono_literals;

namespace {

constexpr Ipv4 Pc = 0x0A010001; // 10.1.0.1
constexpr Ipv4 Device = 0x0A010002; // 10.1.0.2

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
    return {{PrivateInterface, Pc, 0xFFFFFF00}};
}

int openFileCount()
{
    int count = 0;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

// A listening socket on the device's address; the kernel takes the
// connections, the test looks at them after the search.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in own {};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(Device);
        socklen_t length = sizeof own;
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr *>(&own), length), 0);
        EXPECT_EQ(::listen(m_fd, 16), 0);
        EXPECT_EQ(::getsockname(m_fd, reinterpret_cast<sockaddr *>(&own), &length), 0);
        m_port = ntohs(own.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    std::uint16_t port() const { return m_port; }

    // What the next connection taken brought before it was closed; nothing
    // when none waits.
    std::optional<std::string> nextConnectionBytes()
    {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0)
            return std::nullopt;
        std::string bytes;
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::recv(connection, buffer, sizeof buffer, 0)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        ::close(connection);
        return bytes;
    }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

class PollSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto problem = enterPrivateNetwork())
            GTEST_SKIP() << *problem;
    }
};

TEST_F(PollSearchTest, TheProbeFindsATvWithAnEmptyConnectionAndClosesAll)
{
    Listener tv;
    const int filesBefore = openFileCount();
    const std::vector<SearchHit> found
        = runPollSearch(tv.port(), 0ms, privateInterface(), quickTimes());
    EXPECT_EQ(found, (std::vector<SearchHit> {{Device, {}}}));
    EXPECT_EQ(openFileCount(), filesBefore);
    EXPECT_EQ(tv.nextConnectionBytes(), std::string()); // connected, closed, not a byte
    EXPECT_EQ(tv.nextConnectionBytes(), std::nullopt);
}

TEST_F(PollSearchTest, NoInterfaceAndNobodyListeningFindNothing)
{
    const int filesBefore = openFileCount();
    EXPECT_EQ(runPollSearch(55000, 0ms, {}, quickTimes()), std::vector<SearchHit>());
    EXPECT_EQ(runPollSearch(9, 0ms, privateInterface(), quickTimes()), std::vector<SearchHit>());
    EXPECT_EQ(openFileCount(), filesBefore);
}

} // namespace
