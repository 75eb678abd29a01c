#pragma once

#include "probe_addresses.h"
#include "search_machine.h"
#include "tv_search.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QSocketNotifier;

// The search for TVs (SearchMachine) on the GUI thread without ever
// blocking it: every socket is non-blocking and watched by a notifier, and
// one timer wakes the machine when it asks.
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
    bool isRunning() const override { return m_machine.has_value(); }

private:
    // Disabled at once, deleted from the event loop: a notifier may be let
    // go inside its own signal.
    struct DeleteLater {
        void operator()(QSocketNotifier *notifier) const;
    };
    using Notifier = std::unique_ptr<QSocketNotifier, DeleteLater>;

    struct Socket {
        int fd = -1;
        Notifier notifier;
    };
    struct Connection {
        Socket socket;
        bool fetch = false;
        std::string request; // a fetch's, until it is sent
    };

    void carryOut();
    // False when the search was cancelled or restarted from a signal.
    bool execute(const SearchAction &action);
    void sendSearch(const SearchStep::SendSearch &send);
    void connectTo(
        SearchStep::Job job, Ipv4 address, std::uint16_t port, bool fetch, std::string request);
    Notifier watch(int fd, bool readable, std::function<void()> onActivated);
    void closeJob(SearchStep::Job job);
    void onDatagrams(Ipv4 interfaceAddress);
    void onConnected(SearchStep::Job job);
    void onFetchReadable(SearchStep::Job job);
    void onWake();
    void closeAll();

    InterfaceSource m_interfaceSource;
    SearchTimes m_times;
    std::optional<SearchMachine> m_machine; // while a search runs
    std::uint64_t m_run = 0; // counts the searches; a stale callback sees another number
    quint16 m_port = 0;
    std::map<Ipv4, Socket> m_searchSockets; // by interface; fd -1 when it could not be opened
    std::map<SearchStep::Job, Connection> m_connections;
    std::vector<std::function<void()>> m_later;
    std::unordered_map<Ipv4, FoundTv> m_found; // as reported, by address
    QTimer m_wake;
};
