// The poll() loop with real sockets against TVs on this machine's loopback:
// nothing leaves the machine. Each TV is a thread that does one thing and
// ends; every wait is bounded.

#include "send_machine.h"
#include "send_poll_loop.h"
#include "send_script.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listener on 127.0.0.1; `serve` gets each accepted connection in turn.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 4)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length), 0);
        EXPECT_EQ(::listen(m_fd, backlog), 0);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        join();
        ::close(m_fd);
    }
    // Waits for the TV's thread to be over.
    void join()
    {
        if (m_tv.joinable())
            m_tv.join();
    }
    std::uint16_t port() const { return m_port; }
    int fd() const { return m_fd; }

    // One connection, served on a thread of its own.
    void serveOne(std::function<void(int peer)> serve)
    {
        m_tv = std::thread([this, serve = std::move(serve)] {
            pollfd ready {m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 5000) != 1)
                return;
            const int peer = ::accept(m_fd, nullptr, nullptr);
            serve(peer);
            ::close(peer);
        });
    }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
    std::thread m_tv;
};

// A connection that a listener made with a backlog of 0 keeps waiting to be
// taken: until it is, the SYNs of any other are dropped. -1 when it fails.
int fillBacklog(const LoopbackListener &listener)
{
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listener.port());
    if (::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(filler);
        return -1;
    }
    return filler;
}

// All the TV got until the sender shut its side down.
std::string readLine(int peer)
{
    std::string line;
    char buffer[256];
    for (int i = 0; i < 100; ++i) {
        pollfd ready {peer, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            break;
        const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return line;
}

// Passes everything on to the machine and keeps what it said, and how many
// answer bytes it was given.
class Recorder final : public SendEvents {
public:
    explicit Recorder(SendMachine &machine)
        : m_machine(machine)
    {
    }
    std::vector<SendStep> steps;
    std::size_t answerBytes = 0;

    template <typename T> std::vector<T> all() const
    {
        std::vector<T> found;
        for (const SendStep &step : steps) {
            if (const T *one = std::get_if<T>(&step))
                found.push_back(*one);
        }
        return found;
    }

    void lookedUp(ConnectionId id, std::uint32_t address, std::uint16_t port, SendTime now) override
    {
        m_machine.lookedUp(id, address, port, now);
    }
    void connectFailed(ConnectionId id, int errorCode, SendTime now) override
    {
        m_machine.connectFailed(id, errorCode, now);
    }
    void portNotFound(ConnectionId id, SendTime now) override { m_machine.portNotFound(id, now); }
    void connected(ConnectionId id, SendTime now) override { m_machine.connected(id, now); }
    void sent(ConnectionId id, int errorCode, SendTime now) override
    {
        m_machine.sent(id, errorCode, now);
    }
    void shutDown(ConnectionId id, int errorCode, SendTime now) override
    {
        m_machine.shutDown(id, errorCode, now);
    }
    void answerArrived(ConnectionId id, std::string_view bytes, bool ended, SendTime now) override
    {
        answerBytes += bytes.size();
        m_machine.answerArrived(id, bytes, ended, now);
    }
    std::size_t answerRoom(ConnectionId id) const override { return m_machine.answerRoom(id); }
    void wake(SendTime now) override { m_machine.wake(now); }
    std::optional<SendTime> nextWake() const override { return m_machine.nextWake(); }
    std::optional<SendStep> nextStep() override
    {
        auto step = m_machine.nextStep();
        if (step)
            steps.push_back(*step);
        return step;
    }

private:
    SendMachine &m_machine;
};

// Sends one packet to the target and runs until its connection is done
// with, answer included.
struct OnePacket {
    explicit OnePacket(AttemptTarget where)
        : target(std::move(where))
    {
    }
    void run()
    {
        machine.sendPacket("hello", SendClock::now());
        loop.run([this] {
            return !recorder.all<SendReport::PacketDone>().empty() && machine.readerCount() == 0;
        });
    }

    AttemptTarget target;
    SendMachine machine {[this] { return target; }};
    Recorder recorder {machine};
    SendPollLoop loop {recorder};
};

TEST(SendPollLoop, TheTvsAnswerIsHeardWhateverPiecesItComesIn)
{
    const struct {
        const char *what;
        std::vector<std::string> pieces;
        std::vector<TvAnswer> answers;
    } cases[] = {
        {"whole", {AllowedFrame}, {TvAnswer::Allowed}},
        {"in two", {RefusedFrame.substr(0, 4), RefusedFrame.substr(4)}, {TvAnswer::Refused}},
        {"asking, then in three",
            {AskingFrame, AllowedFrame.substr(0, 2), AllowedFrame.substr(2, 6),
                AllowedFrame.substr(8)},
            {TvAnswer::Asking, TvAnswer::Allowed}},
        {"nothing, closed", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackListener listener;
        std::string received;
        listener.serveOne([&](int peer) {
            received = readLine(peer);
            for (const std::string &piece : c.pieces) {
                ::send(peer, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(20ms); // so the pieces arrive apart
            }
        });
        OnePacket one({"127.0.0.1", std::to_string(listener.port()), 3000ms});
        one.run();
        EXPECT_EQ(one.recorder.all<SendReport::PacketDone>(),
            (std::vector<SendReport::PacketDone> {{true, "127.0.0.1", 0}}));
        std::vector<TvAnswer> answers;
        for (const auto &answer : one.recorder.all<SendReport::Answer>())
            answers.push_back(answer.answer);
        EXPECT_EQ(answers, c.answers);
        listener.join();
        EXPECT_EQ(received, "hello\r\n");
    }
}

TEST(SendPollLoop, AnAttemptThatFailsReportsWhy)
{
    // A port nobody listens on.
    int closedPort = 0;
    {
        LoopbackListener gone;
        closedPort = gone.port();
    }
    // A port whose SYNs vanish, like a TV behind a dead link: the listener's
    // backlog holds one connection that is never taken.
    LoopbackListener blackHole(0);
    const int filler = fillBacklog(blackHole);
    ASSERT_GE(filler, 0);

    const struct {
        const char *what;
        AttemptTarget target;
        int errorCode;
    } cases[] = {
        {"refused", {"127.0.0.1", std::to_string(closedPort), 3000ms}, ECONNREFUSED},
        {"black hole", {"127.0.0.1", std::to_string(blackHole.port()), 200ms}, ETIMEDOUT},
        {"no address", {"0.0.0.0", "55000", 3000ms}, NoAddressError},
        {"a control character in the port", {"127.0.0.1", "55000\n", 3000ms}, NoAddressError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OnePacket one(c.target);
        one.run();
        EXPECT_EQ(one.recorder.all<SendReport::PacketDone>(),
            (std::vector<SendReport::PacketDone> {{false, c.target.host, c.errorCode}}));
    }
    ::close(filler);

    OnePacket badPort({"127.0.0.1", "no-such-service-here", 3000ms});
    badPort.run();
    EXPECT_EQ(badPort.recorder.all<SendReport::PortError>(),
        std::vector<SendReport::PortError> {{"no-such-service-here"}});
}

// A TV that takes the connection only after connect() returned, as one
// across a network does: the line goes once, when the handshake is over. The
// listener's backlog is full at first, so the first SYN is dropped and the
// kernel's retry (after about a second) gets through.
TEST(SendPollLoop, ALineWaitsForAHandshakeThatEndsLater)
{
    LoopbackListener listener(0);
    const int filler = fillBacklog(listener);
    ASSERT_GE(filler, 0);
    std::string received;
    std::thread tv([&] {
        std::this_thread::sleep_for(300ms); // the sender's first SYN is dropped meanwhile
        ::close(::accept(listener.fd(), nullptr, nullptr)); // room for the retry
        pollfd ready {listener.fd(), POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            return;
        const int peer = ::accept(listener.fd(), nullptr, nullptr);
        received = readLine(peer);
        ::close(peer);
    });
    OnePacket one({"127.0.0.1", std::to_string(listener.port()), 5000ms});
    one.run();
    tv.join();
    ::close(filler);
    EXPECT_EQ(received, "hello\r\n");
    EXPECT_EQ(one.recorder.all<SendReport::PacketDone>(),
        (std::vector<SendReport::PacketDone> {{true, "127.0.0.1", 0}}));
}

// Looked up on a thread of its own, which the loop hears from like a socket.
TEST(SendPollLoop, AHostNameIsLookedUp)
{
    LoopbackListener listener;
    std::string received;
    listener.serveOne([&](int peer) { received = readLine(peer); });
    OnePacket one({"localhost", std::to_string(listener.port()), 3000ms});
    one.run();
    listener.join();
    EXPECT_EQ(received, "hello\r\n");
    EXPECT_EQ(one.recorder.all<SendReport::PacketDone>(),
        (std::vector<SendReport::PacketDone> {{true, "localhost", 0}}));
}

TEST(SendPollLoop, AFloodIsReadNoFurtherThanFourKibibytes)
{
    LoopbackListener listener;
    listener.serveOne([&](int peer) {
        readLine(peer);
        const std::string flood(20000, '\xFF');
        ::send(peer, flood.data(), flood.size(), MSG_NOSIGNAL);
        readLine(peer); // until the sender closes
    });
    OnePacket one({"127.0.0.1", std::to_string(listener.port()), 3000ms});
    one.run();
    EXPECT_EQ(one.recorder.answerBytes, 4096u);
    EXPECT_EQ(one.recorder.all<SendReport::ReaderClosed>().size(), 1u);
}

} // namespace
