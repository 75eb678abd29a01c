// Cost of building a packet, and of one sendPacket to a loopback listener
// next to a bare blocking connect-send-close loop; the ratio of the two is
// what the event-driven sender costs over plain sockets.
#include "frames.h"
#include "packet_sender.h"
#include "posix_tcp_client.h"
#include "settings_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Sample identity: bytes inside packets only.
const PcIdentity Identity{"192.168.1.34", "00-11-22-33-44-55"};

// Accepts connections on 127.0.0.1 and reads each to EOF, like a TV would.
class DrainingListener {
public:
    DrainingListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_fd, 128);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~DrainingListener()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    std::uint16_t port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int peer = ::accept(m_fd, nullptr, nullptr);
            char buffer[512];
            while (peer >= 0 && ::read(peer, buffer, sizeof buffer) > 0) {
            }
            if (peer >= 0)
                ::close(peer);
        }
    }

    int m_fd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class SilentView final : public SendStatusView {
public:
    void setOutcomeText(const QString &) override { }
    void setConnectionText(const QString &) override { }
    void beep() override { }
    void showError(const QString &) override { }
};

void BM_BuildKeyPacket(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildKeyPacket(Identity, "KEY_VOLUP"));
}
BENCHMARK(BM_BuildKeyPacket);

void BM_BuildTextPacket(benchmark::State &state)
{
    const QByteArray text(MaxTextBytes, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTextPacket(Identity, text));
}
BENCHMARK(BM_BuildTextPacket);

void BM_SendPacketLoopback(benchmark::State &state)
{
    DrainingListener tv;
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"127.0.0.1"_s);
    settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(tv.port()));
    SilentView view;
    PosixTcpClient client;
    PacketSender sender(client, settings, view);
    const QByteArray packet = *buildKeyPacket(Identity, "KEY_VOLUP");
    QEventLoop loop;
    QObject::connect(&sender, &PacketSender::packetDone, &loop, [&](bool sent) {
        if (!sent)
            state.SkipWithError("send failed");
        loop.quit();
    });
    for (auto _ : state) {
        sender.sendPacket(packet);
        if (sender.isBusy())
            loop.exec();
    }
}
BENCHMARK(BM_SendPacketLoopback)->UseRealTime();

void BM_BareConnectSendClose(benchmark::State &state)
{
    DrainingListener tv;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(tv.port());
    const QByteArray line = *buildKeyPacket(Identity, "KEY_VOLUP") + "\r\n";
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) < 0)
            state.SkipWithError("bare send failed");
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}
BENCHMARK(BM_BareConnectSendClose)->UseRealTime();

// Keeps each run's time per iteration, to print the ratio at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto sender = reporter.nsPerIteration.find("BM_SendPacketLoopback/real_time");
    const auto bare = reporter.nsPerIteration.find("BM_BareConnectSendClose/real_time");
    if (sender != reporter.nsPerIteration.end() && bare != reporter.nsPerIteration.end())
        std::printf("sendPacket / bare connect-send-close per packet: %.2f\n",
            sender->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
