#pragma once

#include "device_description.h"
#include "probe_addresses.h"
#include "tv_search.h"

#include <QByteArrayView>
#include <QList>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DescriptionFetch;
class PortCheck;
class SsdpSocket;

// How long each step of a search may take. The defaults end a search
// within 3 s when TVs answer the multicast search and within 6 s when the
// subnets have to be probed.
struct SearchTimes {
    int searchRounds = 3; // the search is sent this many times: UDP is lossy
    int roundGapMs = 100;
    int answerWindowMs = 2000; // answers are taken this long
    int descriptionMs = 1000; // fetching one description
    int answerCheckMs = 1000; // the port of a device that answered
    int probeMs = 500; // the port of one address of the subnets
    int probesAtOnce = 64;
    int defaultLimitMs = 6000; // the whole search, unless start() says less
};

// The search for TVs on this PC's own networks, on the GUI thread without
// ever blocking it: every socket is non-blocking and driven by notifiers
// and timers.
//
// 1. An SSDP M-SEARCH for media renderers and root devices goes out of
//    every up IPv4 interface (loopback excepted), three times.
// 2. Each device on one of the PC's own subnets that answers within the
//    window gets its port checked (connected and closed at once, without a
//    byte); once the port is open, its description is fetched for name and
//    model when its LOCATION names its own address, neither the PC nor the
//    port searched for.
// 3. When no device has the port open by the window's end, the PC's own
//    subnets are probed on the port (their /24 around the PC at most).
//
// However many devices answer, none is left out for having answered late:
// what is bounded is the work in flight (port checks and fetches at once)
// and the bytes kept for the devices heard, not their number.
class NetworkTvSearch final : public TvSearch {
    Q_OBJECT

public:
    using InterfaceSource = std::function<std::vector<InterfaceAddress>()>;

    explicit NetworkTvSearch(QObject *parent = nullptr);
    // Tests choose the interfaces and the times.
    NetworkTvSearch(InterfaceSource interfaces, SearchTimes times, QObject *parent = nullptr);
    ~NetworkTvSearch() override;

    void start(quint16 port, int timeoutMs = 0) override;
    void cancel() override;
    bool isRunning() const override { return m_running; }

    // Port checks of devices that answered, at once; the others wait in turn.
    static constexpr std::size_t ChecksAtOnce = 64;
    // Description fetches at once (only devices with the port open get one).
    static constexpr std::size_t FetchesAtOnce = 8;
    // What the devices heard may take, with their descriptions' URLs: some
    // 20,000 devices, far more than a home network holds. An answer beyond
    // it is dropped; a URL beyond it is not kept (no name for that device).
    static constexpr std::size_t MaxKeptBytes = 4 * 1024 * 1024;

private:
    // Stops a helper at once; deleted from the event loop, since it may be
    // let go inside its own callback.
    struct StopLater {
        template <class T> void operator()(T *helper) const
        {
            helper->stop();
            helper->deleteLater();
        }
    };
    template <class T> using Owned = std::unique_ptr<T, StopLater>;

    struct Device {
        enum class Port { Waiting, Checking, Open, Closed };
        Port port = Port::Waiting;
        std::optional<DescriptionUrl> url; // until it is fetched or the port is closed
        bool fetchTried = false;
        bool reported = false;
        DeviceNames names;
        Owned<PortCheck> check;
        Owned<DescriptionFetch> fetch;
    };
    static constexpr std::size_t DeviceBytes = sizeof(std::pair<const Ipv4, Device>) + 48;

    bool sendSearch();
    void onRoundGap();
    void onAnswer(QByteArrayView datagram, Ipv4 sender);
    void keepUrl(Device &device, std::string_view location, Ipv4 sender);
    void dropUrl(Device &device);
    void launchChecks();
    void onChecked(Ipv4 address, bool open);
    void launchFetches();
    void onDescribed(Ipv4 address, const std::optional<std::string> &body);
    void onAnswerWindowOver();
    void startProbe();
    void launchProbes();
    void onProbed(Ipv4 address, bool open);
    Owned<PortCheck> startPortCheck(
        Ipv4 address, int timeoutMs, void (NetworkTvSearch::*done)(Ipv4, bool));
    // False when the search was cancelled or restarted from the signal.
    bool report(Ipv4 address, Device &device);
    // What waits and has room is started; the end when nothing is left.
    void goOn();
    void finishWhenDone();
    void finish();
    void tearDown();

    InterfaceSource m_interfaceSource;
    SearchTimes m_times;
    bool m_running = false;
    std::uint64_t m_run = 0; // counts the searches; a stale callback sees another number
    quint16 m_port = 0;
    std::vector<InterfaceAddress> m_interfaces;
    std::vector<Owned<SsdpSocket>> m_sockets;
    int m_roundsLeft = 0;
    bool m_windowOver = false;
    std::map<Ipv4, Device> m_devices;
    std::size_t m_keptBytes = 0;
    std::deque<Ipv4> m_checkQueue; // in the order they answered
    std::size_t m_checking = 0;
    std::deque<Ipv4> m_fetchQueue;
    std::size_t m_fetching = 0;
    std::vector<Ipv4> m_probeQueue;
    std::size_t m_probeNext = 0;
    std::map<Ipv4, Owned<PortCheck>> m_probes;
    std::vector<FoundTv> m_found;
    QTimer m_roundTimer;
    QTimer m_answerWindow;
    QTimer m_limit;
};
