#pragma once

#include "device_description.h"
#include "probe_addresses.h"
#include "tv_search.h"

#include <QList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
// 2. Each device that answers within the window gets its port checked
//    (connected and closed at once, without a byte) and, when its LOCATION
//    names its own address, its description fetched for name and model.
// 3. When no device has the port open by the window's end, the PC's own
//    subnets are probed on the port (their /24 around the PC at most).
class NetworkTvSearch final : public TvSearch {
    Q_OBJECT

public:
    using InterfaceSource = std::function<QList<InterfaceAddress>()>;

    explicit NetworkTvSearch(QObject *parent = nullptr);
    // Tests choose the interfaces and the times.
    NetworkTvSearch(InterfaceSource interfaces, SearchTimes times, QObject *parent = nullptr);
    ~NetworkTvSearch() override;

    void start(quint16 port, int timeoutMs = 0) override;
    void cancel() override;
    bool isRunning() const override { return m_running; }

    // Devices that answered the search beyond this many are left out.
    static constexpr std::size_t MaxAnsweringDevices = 64;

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
        enum class Port { Checking, Open, Closed };
        Port port = Port::Checking;
        bool fetchTried = false;
        bool reported = false;
        DeviceNames names;
        Owned<PortCheck> check;
        Owned<DescriptionFetch> fetch;
    };

    bool sendSearch();
    void onRoundGap();
    void onAnswer(QByteArrayView datagram, Ipv4 sender);
    void onChecked(Ipv4 address, bool open);
    void onDescribed(Ipv4 address, const QByteArray &response);
    void onAnswerWindowOver();
    void startProbe();
    void launchProbes();
    void onProbed(Ipv4 address, bool open);
    Owned<PortCheck> startPortCheck(
        Ipv4 address, int timeoutMs, void (NetworkTvSearch::*done)(Ipv4, bool));
    // False when the search was cancelled or restarted from the signal.
    bool report(Ipv4 address, Device &device);
    void finishWhenDone();
    void finish();
    void tearDown();

    InterfaceSource m_interfaceSource;
    SearchTimes m_times;
    bool m_running = false;
    std::uint64_t m_run = 0; // counts the searches; a stale callback sees another number
    quint16 m_port = 0;
    QList<InterfaceAddress> m_interfaces;
    std::vector<Owned<SsdpSocket>> m_sockets;
    int m_roundsLeft = 0;
    bool m_windowOver = false;
    std::map<Ipv4, Device> m_devices;
    std::vector<Ipv4> m_probeQueue;
    std::size_t m_probeNext = 0;
    std::map<Ipv4, Owned<PortCheck>> m_probes;
    QList<FoundTv> m_found;
    QTimer m_roundTimer;
    QTimer m_answerWindow;
    QTimer m_limit;
};
