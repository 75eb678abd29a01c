// Cost of building a packet, and of one packet sent to a loopback sink next
// to the bare blocking connect-send-close floor: by the sending machine on
// telequill-send's poll() loop, and (in a build with the window) on the
// window's Qt event loop. The sink is a forked process,
// so it never competes with the sender for this process's threads, and the
// two are measured in alternating batches whose medians are compared: on a
// shared, noisy machine only a ratio taken in one run means anything.
// It runs in a network namespace of its own: nothing can leave the machine.
#include "frames.h"
#include "private_network.h"
#include "send_machine.h"
#include "send_poll_loop.h"
#include "send_sequence.h"

#ifdef TELEQUILL_BENCH_WINDOW
#include "event_loop_sender.h"

#include <QCoreApplication>
#include <QEventLoop>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sample identity: bytes inside packets only.
const PcIdentity Identity {"192.168.1.34", "00-11-22-33-44-55"};

// A process that accepts connections on 127.0.0.1 and reads each to EOF,
// like a TV would. Forked before Qt starts any thread.
class SinkProcess {
public:
    SinkProcess()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof m_address;
        if (::bind(listener, address(), length) != 0 || ::listen(listener, 4096) != 0)
            std::perror("sink: bind");
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&m_address), &length);
        m_pid = ::fork();
        if (m_pid == 0)
            serve(listener);
        ::close(listener);
    }
    ~SinkProcess()
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    const sockaddr *address() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    std::uint16_t port() const { return ntohs(m_address.sin_port); }

private:
    [[noreturn]] static void serve(int listener)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives the benchmark
        std::array<char, 4096> buffer {};
        for (;;) {
            const int peer = ::accept(listener, nullptr, nullptr);
            while (peer >= 0 && ::read(peer, buffer.data(), buffer.size()) > 0) { }
            if (peer >= 0)
                ::close(peer);
        }
    }

    sockaddr_in m_address {};
    pid_t m_pid = -1;
};

SinkProcess *sink = nullptr;

AttemptTarget sinkTarget()
{
    return {"127.0.0.1", std::to_string(sink->port()), std::chrono::milliseconds(3000)};
}

// Sends n packets one after another, each once the one before it is done,
// as telequill-send does for n keys; false when one failed.
bool pollLoopBatch(int n)
{
    SendMachine machine(sinkTarget);
    const std::vector<SendSequence::Step> steps(
        std::size_t(n), {"KEY_VOLUP", *buildKeyPacket(Identity, "KEY_VOLUP")});
    bool failed = false;
    SendSequence sequence(
        machine, steps, std::chrono::milliseconds(0), [&](const std::string &) { failed = true; });
    SendPollLoop loop(sequence);
    sequence.start(SendClock::now());
    loop.run([&sequence] { return sequence.isFinished(); });
    return !failed && sequence.exitCode() == 0;
}

#ifdef TELEQUILL_BENCH_WINDOW
// Shows nothing: the results come from the sender's signal.
class SilentView final : public SendStatusView {
public:
    void showTarget(const AttemptTarget &) override { }
    void showOutcome(bool) override { }
    void showConnection(const std::string &, int) override { }
    void showActivity(const SendActivity &) override { }
    void showPortError(const std::string &) override { }
    void showTvAnswer(TvAnswer) override { }
};

// The same on the window's sender. A send that completes inside
// sendPacket() needs no trip through the loop.
bool eventLoopBatch(int n)
{
    SilentView view;
    EventLoopSender sender(sinkTarget, view);
    const std::string packet = *buildKeyPacket(Identity, "KEY_VOLUP");
    bool allSent = true;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&sender, &EventLoopSender::packetDone, &loop, [&](bool sent) {
        allSent = allSent && sent;
        done = true;
        loop.quit();
    });
    for (int i = 0; i < n; ++i) {
        done = false;
        sender.sendPacket(packet);
        if (!done)
            loop.exec();
    }
    return allSent;
}
#endif

// The floor: what the system calls alone cost.
bool bareBatch(int n)
{
    const std::string line = *buildKeyPacket(Identity, "KEY_VOLUP") + "\r\n";
    bool allSent = true;
    for (int i = 0; i < n; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        allSent = allSent && ::connect(fd, sink->address(), sizeof(sockaddr_in)) == 0
            && ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    return allSent;
}

template <typename Batch> double microsecondsPerPacket(Batch batch, int n, bool &ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = batch(n) && ok;
    const std::chrono::duration<double, std::micro> spent
        = std::chrono::steady_clock::now() - start;
    return spent.count() / n;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_BuildKeyPacket(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildKeyPacket(Identity, "KEY_VOLUP"));
}
BENCHMARK(BM_BuildKeyPacket);

void BM_BuildTextPacket(benchmark::State &state)
{
    const std::string text(MaxTextBytes, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTextPacket(Identity, text));
}
BENCHMARK(BM_BuildTextPacket);

// Batches of a sender and of the floor, alternating; the medians and their
// ratio are reported as counters (microseconds per packet).
void compareWithFloor(benchmark::State &state, bool (*senderBatch)(int), const char *name)
{
    constexpr int Rounds = 11;
    const int batchSize = static_cast<int>(state.range(0));
    std::vector<double> sender;
    std::vector<double> floor;
    bool ok = true;
    for (auto _ : state) {
        senderBatch(batchSize); // warm-up: caches, the sink's first accept
        bareBatch(batchSize);
        for (int round = 0; round < Rounds; ++round) {
            floor.push_back(microsecondsPerPacket(bareBatch, batchSize, ok));
            sender.push_back(microsecondsPerPacket(senderBatch, batchSize, ok));
        }
    }
    if (!ok)
        state.SkipWithError("a send failed");
    state.counters["floor_us"] = median(floor);
    state.counters["send_us"] = median(sender);
    state.counters["ratio"] = median(sender) / median(floor);
    std::printf("%s / bare connect-send-close per packet: %.2f (%.1f us / %.1f us)\n", name,
        median(sender) / median(floor), median(sender), median(floor));
}

void BM_PollLoopOverBareFloor(benchmark::State &state)
{
    compareWithFloor(state, pollLoopBatch, "poll() loop");
}
BENCHMARK(BM_PollLoopOverBareFloor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef TELEQUILL_BENCH_WINDOW
void BM_EventLoopOverBareFloor(benchmark::State &state)
{
    compareWithFloor(state, eventLoopBatch, "Qt event loop");
}
BENCHMARK(BM_EventLoopOverBareFloor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    if (const std::string problem = enterPrivateNetwork(); !problem.empty()) {
        std::fprintf(
            stderr, "protocol_bench: no private network namespace (%s)\n", problem.c_str());
        return 1;
    }
    SinkProcess sinkProcess; // before any thread starts: fork copies only this one
    sink = &sinkProcess;
#ifdef TELEQUILL_BENCH_WINDOW
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
