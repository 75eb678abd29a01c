// Cost of building a packet, and of one sendPacket to a loopback sink next to
// the bare blocking connect-send-close floor. The sink is a forked process,
// so it never competes with the sender for this process's threads, and the
// two are measured in alternating batches whose medians are compared: on a
// shared, noisy machine only a ratio taken in one run means anything.
// It runs in a network namespace of its own: nothing can leave the machine.
#include "frames.h"
#include "packet_sender.h"
#include "private_network.h"
#include "settings_file.h"
#include "wired_sender.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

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

using namespace Qt::StringLiterals;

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
    quint16 port() const { return ntohs(m_address.sin_port); }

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

// The program's sender on a settings file that points at the sink.
class SenderRig {
public:
    SenderRig()
    {
        m_settings.writeString("Samsung_TV", "RemoteHost", "127.0.0.1");
        m_settings.writeString("Samsung_TV", "RemotePort", std::to_string(sink->port()));
        // A file changed within the last two seconds is read again at every
        // send (see SettingsFile); a user's file is older than that.
        QThread::msleep(2100);
    }

    // Sends n packets one after another, each once the one before it is
    // done, as the command-line sender does; false when one failed. A send
    // that completes inside sendPacket() needs no trip through the loop.
    bool sendBatch(int n)
    {
        bool allSent = true;
        bool done = false;
        QEventLoop loop;
        PacketSender &sender = m_wired.sender();
        const auto onDone = QObject::connect(
            &sender, &PacketSender::packetDone, &loop, [&](const PacketResult &result) {
                allSent = allSent && result.sent;
                done = true;
                loop.quit();
            });
        for (int i = 0; i < n; ++i) {
            done = false;
            sender.sendPacket(m_packet);
            if (!done)
                loop.exec();
        }
        QObject::disconnect(onDone);
        return allSent;
    }

private:
    QTemporaryDir m_dir;
    SettingsFile m_settings {m_dir.filePath(u"Telequill.ini"_s).toStdString()};
    SilentStatusView m_view;
    WiredSender m_wired {m_settings, m_view};
    QByteArray m_packet = QByteArray::fromStdString(*buildKeyPacket(Identity, "KEY_VOLUP"));
};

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

// Batches of the sender and of the floor, alternating; the medians and
// their ratio are reported as counters (microseconds per packet).
void BM_SendPacketOverBareFloor(benchmark::State &state)
{
    constexpr int Rounds = 11;
    const int batchSize = static_cast<int>(state.range(0));
    SenderRig rig;
    std::vector<double> sender;
    std::vector<double> floor;
    bool ok = true;
    for (auto _ : state) {
        rig.sendBatch(batchSize); // warm-up: caches, the sink's first accept
        bareBatch(batchSize);
        for (int round = 0; round < Rounds; ++round) {
            floor.push_back(microsecondsPerPacket(bareBatch, batchSize, ok));
            sender.push_back(
                microsecondsPerPacket([&](int n) { return rig.sendBatch(n); }, batchSize, ok));
        }
    }
    if (!ok)
        state.SkipWithError("a send failed");
    state.counters["floor_us"] = median(floor);
    state.counters["send_us"] = median(sender);
    state.counters["ratio"] = median(sender) / median(floor);
    std::printf("sendPacket / bare connect-send-close per packet: %.2f (%.1f us / %.1f us)\n",
        median(sender) / median(floor), median(sender), median(floor));
}
BENCHMARK(BM_SendPacketOverBareFloor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (const std::string problem = enterPrivateNetwork(); !problem.empty()) {
        std::fprintf(
            stderr, "protocol_bench: no private network namespace (%s)\n", problem.c_str());
        return 1;
    }
    SinkProcess sinkProcess; // before Qt starts threads: fork copies only this one
    sink = &sinkProcess;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
