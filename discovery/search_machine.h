#pragma once

#include "answer_queue.h"
#include "device_description.h"
#include "http_response.h"
#include "probe_addresses.h"
#include "ssdp_messages.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// How long each step of a search may take. The defaults end a search
// within 3 s when TVs answer the multicast search and within 6 s when the
// subnets have to be probed.
struct SearchTimes {
    using Ms = std::chrono::milliseconds;
    int searchRounds = 3; // the search is sent this many times: UDP is lossy
    Ms roundGap {100};
    Ms answerWindow {2000}; // answers are taken this long
    Ms description {1000}; // fetching one description
    Ms answerCheck {1000}; // the port of a device that answered
    Ms probe {500}; // the port of one address of the subnets
    int probesAtOnce = 64;
    Ms defaultLimit {6000}; // the whole search, unless start() says less
};

// A TV the search found: it accepted a connection on the searched port.
struct SearchHit {
    Ipv4 address = 0;
    DeviceNames names; // empty when it did not tell them in time
    friend bool operator==(const SearchHit &, const SearchHit &) = default;
};

// What the machine asks its driver to do. A job is one TCP connection,
// named by a number the machine never gives twice.
namespace SearchStep {
using Job = std::uint64_t;
// One datagram to the SSDP group, out of the interface with this address
// (the socket bound to it, which receives the answers). Each is answered by
// searchSent().
struct SendSearch {
    Ipv4 interfaceAddress = 0;
    std::string datagram;
    friend bool operator==(const SendSearch &, const SendSearch &) = default;
};
// No more answers are taken: the SSDP sockets can go.
struct StopListening {
    friend bool operator==(const StopListening &, const StopListening &) = default;
};
// Connect, and close as soon as the connection stands, without a byte;
// answered by portChecked().
struct CheckPort {
    Job job = 0;
    Ipv4 address = 0;
    std::uint16_t port = 0;
    friend bool operator==(const CheckPort &, const CheckPort &) = default;
};
// Connect, send the request, hand over what comes back through
// descriptionArrived() and the end through descriptionEnded().
struct FetchDescription {
    Job job = 0;
    DescriptionUrl url;
    std::string request;
    friend bool operator==(const FetchDescription &, const FetchDescription &) = default;
};
// The job's connection is to be closed now; no event of it is wanted.
struct Close {
    Job job = 0;
    friend bool operator==(const Close &, const Close &) = default;
};
// A TV found, each once, as soon as it is known.
struct ReportTv {
    SearchHit tv;
    friend bool operator==(const ReportTv &, const ReportTv &) = default;
};
// The end, with every TV found in the order of their addresses. Whatever
// the driver still has open of the search is closed.
struct Finish {
    std::vector<SearchHit> tvs;
    friend bool operator==(const Finish &, const Finish &) = default;
};
} // namespace SearchStep

using SearchAction
    = std::variant<SearchStep::SendSearch, SearchStep::StopListening, SearchStep::CheckPort,
        SearchStep::FetchDescription, SearchStep::Close, SearchStep::ReportTv, SearchStep::Finish>;

// The search for TVs on the PC's own networks as a state machine that does
// no I/O: it is told what happened, with the time, and says what to do
// next. One machine runs one search; a new search takes a new machine.
//
// 1. An SSDP M-SEARCH for media renderers and root devices goes out of
//    every interface given, three times.
// 2. Each device on one of the PC's own subnets (not the PC itself) that
//    answers within the window gets its port checked (an empty
//    connection); once the port is open, its description is fetched for
//    name and model when its LOCATION names its own address, neither the
//    PC nor the port searched for.
// 3. When no device has the port open by the window's end, the PC's own
//    subnets are probed on the port (their /24 around the PC at most).
//
// However many devices answer, none is left out for having answered late
// or early: checks and fetches take turns between the newest and the
// oldest answers and the newest media renderer's (AnswerQueue), and the
// probe has room of its own beside them. What is bounded is the work in
// flight (port checks, probes and fetches at once) and the bytes kept for
// the devices heard, not their number; an address heard stays queued until
// it is checked or the search's limit ends it all.
class SearchMachine {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    using Job = SearchStep::Job;

    // Port checks of devices that answered, at once; the others wait in
    // turn. Each check of a silent address on the PC's own link holds a
    // kernel neighbour entry for the 3 s of its ARP tries, whenever the
    // check ends; the table holds 1024 entries for the whole PC, all
    // network namespaces included. 64 checks a second and the probe's 128
    // keep it under 600: more would make the kernel drop the packets of
    // every program on the PC ("neighbour table overflow").
    static constexpr std::size_t ChecksAtOnce = 64;
    // Description fetches at once (only devices with the port open get one).
    static constexpr std::size_t FetchesAtOnce = 8;
    // What the devices heard may take, with their descriptions' URLs: some
    // 20,000 devices, far more than a home network holds. An answer beyond
    // it is dropped; a URL beyond it is not kept (no name for that device).
    static constexpr std::size_t MaxKeptBytes = 4 * 1024 * 1024;

    explicit SearchMachine(SearchTimes times = {});

    // The search begins: its first round of SendSearch. limit bounds the
    // whole search (zero: the default).
    void start(Time now, std::uint16_t port, std::vector<InterfaceAddress> interfaces,
        std::chrono::milliseconds limit);

    // The events. Those of a job that is over, or after the end, are ignored.
    // Whether a SendSearch went out; where none of the first round did,
    // no answer is awaited.
    void searchSent(Time now, bool wentOut);
    void datagramArrived(Time now, Ipv4 sender, std::string_view datagram);
    void portChecked(Time now, Job job, bool open);
    void descriptionArrived(Time now, Job job, std::string_view bytes);
    // The device closed the connection, or it failed (also before it stood).
    void descriptionEnded(Time now, Job job);
    // Whatever was due by now is done.
    void timePassed(Time now);

    // What to do, in order; taken once.
    std::vector<SearchAction> takeActions() { return std::exchange(m_actions, {}); }
    // When timePassed() is wanted next; nothing once the search is over.
    std::optional<Time> wakeTime() const;
    bool isFinished() const { return m_finished; }
    std::size_t keptBytes() const { return m_keptBytes; }

private:
    struct Device {
        enum class Port { Waiting, Checking, Open, Closed };
        Port port = Port::Waiting;
        bool renderer = false; // it answered as a media renderer
        std::optional<DescriptionUrl> url; // until it is fetched or the port is closed
        bool fetchTried = false;
        bool reported = false;
        DeviceNames names;
    };
    // The map's node and bucket, and the device's places in the queues.
    static constexpr std::size_t DeviceBytes = sizeof(std::pair<const Ipv4, Device>) + 64;

    struct Connection {
        enum class Kind { AnswerCheck, Probe, Fetch };
        Kind kind = Kind::AnswerCheck;
        Ipv4 address = 0;
        Time deadline;
        std::optional<HttpResponseReader> reader; // fetches only
    };

    void sendSearch();
    void onFirstRoundSent(Time now, bool wentOut);
    // The device that answered from sender, new or known; nothing when no
    // more may be kept.
    Device *heard(Ipv4 sender);
    void onRenderer(Ipv4 sender, Device &device);
    void keepUrl(Device &device, std::string_view location, Ipv4 sender);
    void dropUrl(Device &device);
    Job startJob(Connection::Kind kind, Ipv4 address, Time deadline);
    bool isWaiting(Ipv4 address) const;
    void startCheck(Connection::Kind kind, Ipv4 address, Time deadline);
    void launchChecks(Time now);
    void onPortKnown(Ipv4 address, bool open);
    void queueFetch(Ipv4 address, const Device &device);
    void launchFetches(Time now);
    void onDescribed(Ipv4 address, const std::optional<std::string> &body);
    void endFetch(Job job);
    void onAnswerWindowOver(Time now);
    void launchProbes(Time now);
    void onDue(Time due, Time now);
    void report(Ipv4 address, Device &device);
    // What waits and has room is started; the end when nothing is left.
    void goOn(Time now);
    void finishWhenDone();
    void finish();

    SearchTimes m_times;
    bool m_started = false;
    bool m_finished = false;
    std::uint16_t m_port = 0;
    std::vector<InterfaceAddress> m_interfaces;
    std::size_t m_firstRoundPending = 0;
    bool m_firstRoundWentOut = false;
    int m_roundsLeft = 0;
    std::optional<Time> m_nextRound;
    std::optional<Time> m_windowEnd;
    bool m_windowOver = false;
    Time m_limit;
    std::unordered_map<Ipv4, Device> m_devices;
    std::size_t m_keptBytes = 0;
    AnswerQueue m_checkQueue;
    std::size_t m_waiting = 0; // devices whose port is not checked yet
    std::size_t m_checking = 0;
    AnswerQueue m_fetchQueue;
    std::size_t m_fetchesWaiting = 0;
    std::size_t m_fetching = 0;
    std::vector<Ipv4> m_probeQueue;
    std::size_t m_probeNext = 0;
    std::size_t m_probing = 0;
    std::map<Job, Connection> m_connections;
    Job m_lastJob = 0;
    std::vector<SearchHit> m_found;
    std::vector<SearchAction> m_actions;
};
