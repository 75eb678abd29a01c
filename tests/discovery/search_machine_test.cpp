// The search as a state machine, driven by scripted events: what it asks
// for, in which order, at which times, and what it reports. No sockets, no
// clock: the times are made up.

#include "search_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Time = SearchMachine::Time;
using SearchStep::CheckPort;
using SearchStep::Close;
using SearchStep::FetchDescription;
using SearchStep::Finish;
using SearchStep::ReportTv;
using SearchStep::SendSearch;
using SearchStep::StopListening;

constexpr std::uint16_t Port = 55000;
constexpr Ipv4 Pc = 0x0A010001; // 10.1.0.1
constexpr Ipv4 Mask24 = 0xFFFFFF00;
constexpr Ipv4 Tv = 0x0A010021; // 10.1.0.33

Ipv4 onSubnet(unsigned host)
{
    return (Pc & Mask24) | host;
}

std::string answer(const std::string &location, std::string_view target = SearchTargets[1])
{
    std::string text = "HTTP/1.1 200 OK\r\nST: " + std::string(target) + "\r\n";
    if (!location.empty())
        text += "LOCATION: " + location + "\r\n";
    return text + "\r\n";
}

// A TV's answer to the search for media renderers.
std::string rendererAnswer(const std::string &location)
{
    return answer(location, SearchTargets[0]);
}

const std::string Description
    = "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
      "<friendlyName>[TV] Living Room</friendlyName><modelName>UE40D5500</modelName>"
      "</device></root>";

std::string descriptionAnswer()
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(Description.size()) + "\r\n\r\n"
        + Description;
}

// A machine with a clock of its own: the test moves the clock, hands over
// events and looks at what the machine asked for since the last look.
class Script {
public:
    explicit Script(
        std::vector<InterfaceAddress> interfaces = {{"eth0", Pc, Mask24}}, SearchTimes times = {})
        : m_machine(times)
        , m_interfaces(std::move(interfaces))
    {
    }

    // Starts, and lets every datagram of the first round go out (or none).
    void start(bool wentOut = true, std::chrono::milliseconds limit = 0ms)
    {
        m_machine.start(now, Port, m_interfaces, limit);
        for (const SendSearch &send : take<SendSearch>()) {
            (void)send;
            m_machine.searchSent(now, wentOut);
        }
    }

    // Moves the clock on, waking the machine at each time it asked for.
    void advance(std::chrono::milliseconds by)
    {
        const Time until = now + by;
        for (int i = 0; i < 100000; ++i) {
            const std::optional<Time> wake = m_machine.wakeTime();
            if (!wake || *wake > until)
                break;
            now = std::max(now, *wake);
            m_machine.timePassed(now);
            keep();
        }
        now = until;
    }

    void hear(Ipv4 sender, const std::string &datagram)
    {
        m_machine.datagramArrived(now, sender, datagram);
    }

    // Every action asked for since the last look, of one kind.
    template <class T> std::vector<T> take()
    {
        keep();
        std::vector<T> result;
        std::erase_if(m_actions, [&](const SearchAction &action) {
            if (const T *wanted = std::get_if<T>(&action)) {
                result.push_back(*wanted);
                return true;
            }
            return false;
        });
        return result;
    }
    std::vector<SearchAction> takeAll()
    {
        keep();
        return std::exchange(m_actions, {});
    }

    std::vector<SearchHit> reported()
    {
        std::vector<SearchHit> tvs;
        for (const ReportTv &report : take<ReportTv>())
            tvs.push_back(report.tv);
        return tvs;
    }

    SearchMachine &machine() { return m_machine; }
    Time now {};

private:
    void keep()
    {
        std::vector<SearchAction> fresh = m_machine.takeActions();
        m_actions.insert(m_actions.end(), fresh.begin(), fresh.end());
    }

    SearchMachine m_machine;
    std::vector<InterfaceAddress> m_interfaces;
    std::vector<SearchAction> m_actions;
};

// The one Finish expected, with these TVs.
std::vector<Finish> finishing(std::vector<SearchHit> tvs)
{
    return {Finish {std::move(tvs)}};
}

std::vector<Ipv4> addressesOf(const std::vector<CheckPort> &checks)
{
    std::vector<Ipv4> addresses;
    for (const CheckPort &check : checks) {
        EXPECT_EQ(check.port, Port);
        addresses.push_back(check.address);
    }
    return addresses;
}

TEST(SearchMachine, TheSearchGoesOutOfEachInterfaceThreeTimes)
{
    const Ipv4 second = 0xC0A80122; // 192.168.1.34
    Script script({{"eth0", Pc, Mask24}, {"wlan0", second, Mask24}});
    script.machine().start(
        script.now, Port, {{"eth0", Pc, Mask24}, {"wlan0", second, Mask24}}, 0ms);
    const std::vector<SendSearch> expected {
        {Pc, searchRequest(SearchTargets[0])},
        {Pc, searchRequest(SearchTargets[1])},
        {second, searchRequest(SearchTargets[0])},
        {second, searchRequest(SearchTargets[1])},
    };
    std::vector<SendSearch> first = script.take<SendSearch>();
    EXPECT_EQ(first, expected);
    // Nothing more is sent before the first round is out.
    script.advance(500ms);
    EXPECT_EQ(script.take<SendSearch>(), std::vector<SendSearch>());
    for (std::size_t i = 0; i < first.size(); ++i)
        script.machine().searchSent(script.now, i == 1); // one of them went out is enough
    script.advance(99ms);
    EXPECT_EQ(script.take<SendSearch>().size(), 0u);
    script.advance(1ms);
    EXPECT_EQ(script.take<SendSearch>(), expected);
    script.advance(100ms);
    EXPECT_EQ(script.take<SendSearch>(), expected);
    script.advance(1000ms);
    EXPECT_EQ(script.take<SendSearch>().size(), 0u);
    EXPECT_EQ(script.take<StopListening>().size(), 0u); // the window is 2 s long
}

TEST(SearchMachine, ASearchThatCannotGoOutProbesAtOnce)
{
    const struct {
        const char *what;
        std::vector<InterfaceAddress> interfaces;
        std::size_t probes;
    } cases[] = {
        {"every send refused", {{"eth0", Pc, Mask24}}, 64},
        {"no interface", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script(c.interfaces);
        script.start(false);
        EXPECT_EQ(script.take<CheckPort>().size(), 0u); // never from inside start()
        script.advance(0ms);
        EXPECT_EQ(script.take<StopListening>().size(), 1u);
        EXPECT_EQ(script.take<SendSearch>().size(), 0u); // no second round
        EXPECT_EQ(script.take<CheckPort>().size(), c.probes);
        EXPECT_EQ(script.machine().isFinished(), c.probes == 0);
    }
}

// A TV that answers: its port checked, then its description fetched (in
// pieces), then reported with its names; the end when all is done.
TEST(SearchMachine, AnAnsweringTvIsCheckedDescribedAndReported)
{
    Script script;
    script.start();
    script.advance(30ms);
    script.hear(Tv, answer("http://10.1.0.33:52235/dmr/desc.xml"));
    // Every round and target brings another answer: one check, one fetch.
    script.hear(Tv, answer("http://10.1.0.33:52235/other.xml"));
    const std::vector<CheckPort> checks = script.take<CheckPort>();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].address, Tv);
    EXPECT_EQ(script.take<FetchDescription>().size(), 0u); // not before the port is open

    script.machine().portChecked(script.now, checks[0].job, true);
    const std::vector<FetchDescription> fetches = script.take<FetchDescription>();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].url, (DescriptionUrl {Tv, 52235, "/dmr/desc.xml"}));
    EXPECT_EQ(fetches[0].request, descriptionRequest(fetches[0].url));
    EXPECT_EQ(script.reported().size(), 0u); // with its names, so after the fetch

    const std::string whole = descriptionAnswer();
    for (std::size_t i = 0; i + 1 < whole.size(); ++i)
        script.machine().descriptionArrived(script.now, fetches[0].job, whole.substr(i, 1));
    EXPECT_EQ(script.takeAll().size(), 0u);
    script.machine().descriptionArrived(script.now, fetches[0].job, whole.substr(whole.size() - 1));
    // Content-Length is reached: the machine closes without waiting for the device.
    const SearchHit tv {Tv, {"[TV] Living Room", "UE40D5500"}};
    EXPECT_EQ(
        script.takeAll(), (std::vector<SearchAction> {Close {fetches[0].job}, ReportTv {tv}}));
    // Late bytes and a late end of that fetch are nobody's.
    script.machine().descriptionArrived(script.now, fetches[0].job, "x");
    script.machine().descriptionEnded(script.now, fetches[0].job);
    EXPECT_EQ(script.takeAll().size(), 0u);

    script.advance(2000ms);
    EXPECT_EQ(script.take<SendSearch>().size(), 4u); // the later rounds
    EXPECT_EQ(script.take<StopListening>().size(), 1u);
    EXPECT_EQ(script.take<CheckPort>().size(), 0u); // a TV is known: no probe
    EXPECT_EQ(script.takeAll(), std::vector<SearchAction> {Finish {{tv}}});
    EXPECT_TRUE(script.machine().isFinished());
    EXPECT_EQ(script.machine().wakeTime(), std::nullopt);
}

// Which answers lead to a fetch: only a LOCATION on the device's own
// address, on another port than the searched one, not the PC's.
TEST(SearchMachine, TheDescriptionIsFetchedOnlyWhereTheRulesAllow)
{
    const struct {
        const char *what;
        Ipv4 sender;
        std::string location;
        bool fetched;
    } cases[] = {
        {"the device's own address", Tv, "http://10.1.0.33:8080/d.xml", true},
        {"the searched port", Tv, "http://10.1.0.33:55000/d.xml", false},
        {"another host", Tv, "http://10.1.0.34:8080/d.xml", false},
        {"no LOCATION", Tv, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        script.start();
        script.hear(c.sender, answer(c.location));
        const std::vector<CheckPort> checks = script.take<CheckPort>();
        ASSERT_EQ(checks.size(), 1u);
        script.machine().portChecked(script.now, checks[0].job, true);
        EXPECT_EQ(script.take<FetchDescription>().size(), c.fetched ? 1u : 0u);
        // Without a fetch the TV is known at once, without names.
        EXPECT_EQ(script.reported().size(), c.fetched ? 0u : 1u);
    }
}

TEST(SearchMachine, OnlyAnswersFromTheOwnSubnetsWithinTheWindowCount)
{
    const struct {
        const char *what;
        Ipv4 sender;
        std::string datagram;
        std::chrono::milliseconds at;
        bool checked;
    } cases[] = {
        {"a device of the subnet", Tv, answer(""), 100ms, true},
        {"another subnet", 0x0A020021, answer(""), 100ms, false},
        {"loopback", 0x7F000001, answer(""), 100ms, false},
        {"multicast", 0xEFFFFFFA, answer(""), 100ms, false},
        {"not an answer", Tv, "M-SEARCH * HTTP/1.1\r\n\r\n", 100ms, false},
        {"the PC itself", Pc, answer(""), 100ms, false},
        {"after the window", Tv, answer(""), 2001ms, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        script.start();
        script.advance(c.at);
        script.take<CheckPort>(); // the probe's, after the window
        script.hear(c.sender, c.datagram);
        EXPECT_EQ(script.take<CheckPort>().size(), c.checked ? 1u : 0u);
    }
}

// A port that stays closed: no fetch, no report, its URL forgotten.
TEST(SearchMachine, AClosedPortIsNoTv)
{
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "timed out" : "refused");
        Script script;
        script.start();
        script.hear(onSubnet(60), answer(""));
        const std::size_t deviceBytes = script.machine().keptBytes();
        script.hear(Tv, answer("http://10.1.0.33:8080/" + std::string(300, 'p')));
        EXPECT_GT(script.machine().keptBytes(), 2 * deviceBytes + 299);
        const std::vector<CheckPort> checks = script.take<CheckPort>();
        ASSERT_EQ(checks.size(), 2u);
        if (timedOut) {
            script.advance(999ms);
            EXPECT_EQ(script.take<Close>().size(), 0u);
            script.advance(1ms);
            EXPECT_EQ(
                script.take<Close>(), (std::vector<Close> {{checks[0].job}, {checks[1].job}}));
        } else {
            script.machine().portChecked(script.now, checks[1].job, false);
        }
        EXPECT_EQ(script.take<FetchDescription>().size(), 0u);
        EXPECT_EQ(script.reported().size(), 0u);
        EXPECT_EQ(script.machine().keptBytes(), 2 * deviceBytes) << "the URL is no longer kept";
        // The same device answering again is not checked twice.
        script.hear(Tv, answer("http://10.1.0.33:8080/d.xml"));
        EXPECT_EQ(script.take<CheckPort>().size(), 0u);
    }
}

TEST(SearchMachine, AFetchThatFailsOrIsLateStillReportsTheTv)
{
    const struct {
        const char *what;
        std::string arrived;
        bool ended; // by the device closing, or the connection failing; else by its time
        DeviceNames names;
    } cases[] = {
        {"refused", "", true, {}},
        // Without Content-Length a description ends with the connection.
        {"closed after the description", "HTTP/1.1 200 OK\r\n\r\n" + Description, true,
            {"[TV] Living Room", "UE40D5500"}},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\n" + Description, true, {}},
        {"silent", "", false, {}},
        {"half a head, then silent", "HTTP/1.1 200 OK\r\n", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        script.start();
        script.hear(Tv, answer("http://10.1.0.33:8080/d.xml"));
        script.machine().portChecked(script.now, script.take<CheckPort>().at(0).job, true);
        const SearchMachine::Job job = script.take<FetchDescription>().at(0).job;
        const std::string_view arrived = c.arrived;
        if (!arrived.empty())
            script.machine().descriptionArrived(script.now, job, arrived.substr(0, 40));
        if (arrived.size() > 40)
            script.machine().descriptionArrived(script.now, job, arrived.substr(40));
        if (c.ended) {
            script.machine().descriptionEnded(script.now, job);
        } else {
            script.advance(999ms);
            EXPECT_EQ(script.reported().size(), 0u);
            script.advance(1ms);
        }
        EXPECT_EQ(
            script.take<Close>(), c.ended ? std::vector<Close> {} : std::vector<Close> {{job}});
        EXPECT_EQ(script.reported(), (std::vector<SearchHit> {{Tv, c.names}}));
    }
}

// No TV answered: the /24 is probed, 64 at once, each address once; the
// devices that answered (and were checked) and the PC itself are left out.
TEST(SearchMachine, TheProbeWalksTheSubnetSixtyFourAtOnce)
{
    Script script;
    script.start();
    const Ipv4 silentDevice = onSubnet(7);
    script.hear(silentDevice, answer(""));
    script.machine().portChecked(script.now, script.take<CheckPort>().at(0).job, false);
    script.advance(2000ms);
    EXPECT_EQ(script.take<StopListening>().size(), 1u);

    std::vector<Ipv4> probed;
    std::vector<CheckPort> running = script.take<CheckPort>();
    EXPECT_EQ(running.size(), 64u);
    for (int round = 0; round < 300 && !running.empty(); ++round) {
        const CheckPort check = running.front();
        running.erase(running.begin());
        probed.push_back(check.address);
        script.machine().portChecked(script.now, check.job, check.address == Tv);
        for (const CheckPort &next : script.take<CheckPort>())
            running.push_back(next);
        EXPECT_LE(running.size(), 64u);
    }
    std::vector<Ipv4> expected;
    for (unsigned host = 1; host <= 254; ++host) {
        if (host != 1 && host != 7)
            expected.push_back(onSubnet(host));
    }
    EXPECT_EQ(probed, expected);
    EXPECT_EQ(script.reported(), (std::vector<SearchHit> {{Tv, {}}}));
    EXPECT_EQ(script.take<Finish>(), finishing({{Tv, {}}}));
}

TEST(SearchMachine, ProbesThatStaySilentEndAfterHalfASecond)
{
    Script script;
    script.start();
    script.advance(2000ms);
    const std::vector<CheckPort> first = script.take<CheckPort>();
    ASSERT_EQ(first.size(), 64u);
    script.advance(499ms);
    EXPECT_EQ(script.take<Close>().size(), 0u);
    script.advance(1ms);
    EXPECT_EQ(script.take<Close>().size(), 64u);
    EXPECT_EQ(addressesOf(script.take<CheckPort>()).size(), 64u); // the next ones
    script.advance(1000ms); // the rest of the 253
    EXPECT_EQ(script.take<CheckPort>().size(), 253u - 128u);
    EXPECT_FALSE(script.machine().isFinished());
    script.advance(500ms);
    EXPECT_EQ(script.take<Finish>(), finishing({}));
}

// Hundreds of devices answering at once: none is left out, but only 64
// checks and 8 fetches run at once.
TEST(SearchMachine, AFloodIsWorkedThroughWithBoundedWorkInFlight)
{
    Script script({{"eth0", Pc, 0xFFFFF000}}); // a /20: room for 400 devices
    script.start();
    std::vector<Ipv4> devices;
    for (unsigned i = 0; i < 400; ++i) {
        const Ipv4 device = (Pc & 0xFFFFF000) + 16 + i;
        devices.push_back(device);
        script.hear(device, answer("http://" + ipv4Text(device) + ":8080/d.xml"));
    }
    std::vector<CheckPort> checks = script.take<CheckPort>();
    EXPECT_EQ(checks.size(), SearchMachine::ChecksAtOnce);
    std::vector<Ipv4> checked;
    std::vector<FetchDescription> fetches;
    std::size_t fetched = 0;
    for (int round = 0; round < 2000 && (!checks.empty() || !fetches.empty()); ++round) {
        if (!checks.empty()) {
            checked.push_back(checks.front().address);
            script.machine().portChecked(script.now, checks.front().job, true);
            checks.erase(checks.begin());
        } else {
            script.machine().descriptionEnded(script.now, fetches.front().job);
            fetches.erase(fetches.begin());
            ++fetched;
        }
        for (const CheckPort &check : script.take<CheckPort>())
            checks.push_back(check);
        for (const FetchDescription &fetch : script.take<FetchDescription>())
            fetches.push_back(fetch);
        ASSERT_LE(checks.size(), SearchMachine::ChecksAtOnce);
        ASSERT_LE(fetches.size(), SearchMachine::FetchesAtOnce);
    }
    // Each once, none left out.
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, devices);
    EXPECT_EQ(fetched, devices.size());
    EXPECT_EQ(script.reported().size(), devices.size());
    script.advance(2000ms);
    const std::vector<Finish> finish = script.take<Finish>();
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].tvs.size(), devices.size());
}

// What the devices heard may take is bounded, not their number of answers:
// beyond the bound a new device is dropped, a known one still counts.
TEST(SearchMachine, TheBytesKeptForDevicesAreBounded)
{
    Script script({{"eth0", Pc, 0xFF000000}}); // a /8
    script.start();
    std::size_t heard = 0;
    for (; heard < 100000; ++heard) {
        const std::size_t before = script.machine().keptBytes();
        script.hear(Pc + 1 + static_cast<Ipv4>(heard), answer(""));
        if (script.machine().keptBytes() == before)
            break;
    }
    ASSERT_LT(heard, 100000u);
    EXPECT_LE(script.machine().keptBytes(), SearchMachine::MaxKeptBytes);
    EXPECT_GT(heard, 10000u); // a home network is far smaller
    // Every device kept is checked in turn; the one dropped never is.
    const Ipv4 dropped = Pc + 1 + static_cast<Ipv4>(heard);
    std::vector<CheckPort> checks = script.take<CheckPort>();
    std::size_t checked = 0;
    for (std::size_t i = 0; i < 2 * heard && !checks.empty(); ++i) {
        ASSERT_NE(checks.back().address, dropped);
        script.machine().portChecked(script.now, checks.back().job, false);
        checks.pop_back();
        ++checked;
        for (const CheckPort &check : script.take<CheckPort>())
            checks.push_back(check);
    }
    EXPECT_EQ(checked, heard);
}

TEST(SearchMachine, TheLimitEndsTheSearchWithWhatIsKnown)
{
    Script script;
    script.start(true, 1500ms);
    script.hear(Tv, answer("http://10.1.0.33:8080/d.xml"));
    const Ipv4 slow = onSubnet(40);
    script.hear(slow, answer(""));
    const std::vector<CheckPort> checks = script.take<CheckPort>();
    ASSERT_EQ(checks.size(), 2u);
    script.machine().portChecked(script.now, checks[0].job, true);
    ASSERT_EQ(script.take<FetchDescription>().size(), 1u); // and the device never answers
    script.advance(1499ms);
    EXPECT_EQ(script.take<Finish>().size(), 0u);
    // The fetch timed out at 1 s (the TV was reported then), the slow check too.
    EXPECT_EQ(script.reported(), (std::vector<SearchHit> {{Tv, {}}}));
    script.advance(1ms);
    EXPECT_EQ(script.take<Finish>(), finishing({{Tv, {}}}));
    script.takeAll();
    // Nothing after the end.
    script.machine().portChecked(script.now, checks[1].job, true);
    script.hear(onSubnet(41), answer(""));
    script.advance(10000ms);
    EXPECT_EQ(script.takeAll().size(), 0u);
}

TEST(SearchMachine, AtTheLimitAnOpenPortWithoutItsDescriptionIsReported)
{
    SearchTimes times;
    times.description = 5000ms; // longer than the limit
    Script script({{"eth0", Pc, Mask24}}, times);
    script.start(true, 1500ms);
    script.hear(onSubnet(50), answer("http://10.1.0.50:8080/d.xml"));
    script.hear(Tv, answer(""));
    for (const CheckPort &check : script.take<CheckPort>())
        script.machine().portChecked(script.now, check.job, true);
    EXPECT_EQ(script.reported(), (std::vector<SearchHit> {{Tv, {}}}));
    script.advance(1500ms);
    EXPECT_EQ(script.reported(), (std::vector<SearchHit> {{onSubnet(50), {}}}));
    // Sorted by address.
    EXPECT_EQ(script.take<Finish>(), finishing({{Tv, {}}, {onSubnet(50), {}}}));
}

TEST(SearchMachine, EventsOfUnknownJobsAreIgnored)
{
    Script script;
    script.start();
    script.hear(Tv, answer("http://10.1.0.33:8080/d.xml"));
    const SearchMachine::Job check = script.take<CheckPort>().at(0).job;
    // A fetch's events for a port check, and jobs never given.
    script.machine().descriptionEnded(script.now, check);
    script.machine().descriptionArrived(script.now, check, descriptionAnswer());
    script.machine().portChecked(script.now, check + 100, true);
    EXPECT_EQ(script.takeAll().size(), 0u);
    script.machine().portChecked(script.now, check, true);
    const SearchMachine::Job fetch = script.take<FetchDescription>().at(0).job;
    script.machine().portChecked(script.now, fetch, true);
    script.machine().portChecked(script.now, check, true); // twice
    EXPECT_EQ(script.takeAll().size(), 0u);
}

// A network behind the machine for whole searches: a port check of an
// address in `open` succeeds at once, any other stays silent until its
// time (a forged sender has no host behind it); the TV serves its
// description at once, every other fetch hangs until its time.
struct Network {
    std::unordered_set<Ipv4> open;
    Ipv4 tv = 0;
};

struct Arrival {
    std::chrono::milliseconds at; // after the start
    Ipv4 sender = 0;
    std::string datagram;
};

struct SearchRun {
    std::optional<std::chrono::milliseconds> tvReported; // after the start
    std::vector<SearchHit> finished;
    std::chrono::milliseconds finishedAt {};
    std::vector<Ipv4> checked; // every CheckPort, in order
};

// Runs a started search to its end: the datagrams arrive at their times,
// each request is answered as the network would. Bounded by the steps.
SearchRun runSearch(Script &script, const Network &network, std::vector<Arrival> arrivals)
{
    const Time start = script.now;
    SearchRun run;
    std::vector<std::function<void()>> replies;
    const auto sinceStart
        = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(script.now - start); };
    const auto onAction = [&](const SearchAction &action) {
        if (const auto *check = std::get_if<CheckPort>(&action)) {
            run.checked.push_back(check->address);
            if (network.open.contains(check->address))
                replies.push_back([&script, job = check->job] {
                    script.machine().portChecked(script.now, job, true);
                });
        } else if (const auto *fetch = std::get_if<FetchDescription>(&action)) {
            if (fetch->url.host == network.tv)
                replies.push_back([&script, job = fetch->job] {
                    script.machine().descriptionArrived(script.now, job, descriptionAnswer());
                });
        } else if (const auto *report = std::get_if<ReportTv>(&action)) {
            if (report->tv.address == network.tv && !run.tvReported)
                run.tvReported = sinceStart();
        } else if (const auto *finish = std::get_if<Finish>(&action)) {
            run.finished = finish->tvs;
            run.finishedAt = sinceStart();
        }
    };
    std::size_t next = 0;
    for (int step = 0; step < 1'000'000 && !script.machine().isFinished(); ++step) {
        for (const SearchAction &action : script.takeAll())
            onAction(action);
        if (!replies.empty()) {
            for (const std::function<void()> &reply : std::exchange(replies, {}))
                reply();
            continue;
        }
        const std::optional<Time> wake = script.machine().wakeTime();
        if (next < arrivals.size() && (!wake || start + arrivals[next].at <= *wake)) {
            script.now = std::max(script.now, start + arrivals[next].at);
            script.hear(arrivals[next].sender, arrivals[next].datagram);
            ++next;
        } else if (wake) {
            script.now = std::max(script.now, *wake);
            script.machine().timePassed(script.now);
        }
    }
    for (const SearchAction &action : script.takeAll())
        onAction(action);
    return run;
}

// A PC on a /16, as in a flat office or a large home network.
constexpr Ipv4 Mask16 = 0xFFFF0000;
constexpr std::size_t FloodSize = 10000;

// FloodSize forged answers from addresses of the /16 other than the PC's
// and the TV's, the probed /24 around the PC included.
std::vector<Ipv4> floodAddresses(Ipv4 tv)
{
    std::vector<Ipv4> addresses;
    for (Ipv4 address = (Pc & Mask16) + 2; addresses.size() < FloodSize; ++address) {
        if (address != tv)
            addresses.push_back(address);
    }
    return addresses;
}

std::vector<Arrival> floodAt(
    std::chrono::milliseconds at, const std::vector<Ipv4> &senders, bool asRenderers)
{
    std::vector<Arrival> arrivals;
    for (const Ipv4 sender : senders) {
        const std::string location = "http://" + ipv4Text(sender) + ":49152/description.xml";
        arrivals.push_back({at, sender, asRenderers ? rendererAnswer(location) : answer(location)});
    }
    return arrivals;
}

// Ten thousand forged answers around a TV's, from silent addresses or from
// addresses whose remote port is open (whose descriptions never come): the
// TV is still checked, described and reported within the search's limit.
TEST(SearchMachine, TenThousandForgedAnswersDoNotHideTheTv)
{
    constexpr Ipv4 TvInside = Tv; // in the /24 the probe tries
    constexpr Ipv4 TvOutside = 0x0A01C809; // 10.1.200.9
    constexpr std::size_t All = FloodSize;
    enum class TvSays { Renderer, RootDevice, Nothing };
    const struct {
        const char *what;
        Ipv4 tv;
        bool floodOpen;
        std::size_t before; // forged answers before the TV's; the others after it
        bool renderersBefore;
        bool renderersAfter;
        TvSays tvSays;
    } cases[] = {
        {"silent, then the TV", TvOutside, false, All, false, false, TvSays::Renderer},
        {"silent, then the TV in the /24", TvInside, false, All, false, false, TvSays::Renderer},
        {"silent, then the TV as a root device", TvOutside, false, All, false, false,
            TvSays::RootDevice},
        {"silent renderers, then the TV", TvOutside, false, All, true, false, TvSays::Renderer},
        {"a few, the TV, silent renderers", TvOutside, false, 64, false, true, TvSays::RootDevice},
        {"silent on both sides of the TV in the /24", TvInside, false, All / 2, true, true,
            TvSays::RootDevice},
        {"silent, the TV's answer lost", TvInside, false, All, false, false, TvSays::Nothing},
        {"open, then the TV", TvOutside, true, All, false, false, TvSays::Renderer},
        {"open renderers, then the TV", TvOutside, true, All, true, false, TvSays::RootDevice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script({{"eth0", Pc, Mask16}});
        script.start();
        const std::vector<Ipv4> flood = floodAddresses(c.tv);
        Network network {{c.tv}, c.tv};
        if (c.floodOpen)
            network.open.insert(flood.begin(), flood.end());
        const auto middle = flood.begin() + static_cast<std::ptrdiff_t>(c.before);
        std::vector<Arrival> arrivals = floodAt(100ms, {flood.begin(), middle}, c.renderersBefore);
        const std::string tvLocation = "http://" + ipv4Text(c.tv) + ":52235/dmr.xml";
        if (c.tvSays != TvSays::Nothing)
            arrivals.push_back({600ms, c.tv,
                c.tvSays == TvSays::Renderer ? rendererAnswer(tvLocation) : answer(tvLocation)});
        for (Arrival &after : floodAt(700ms, {middle, flood.end()}, c.renderersAfter))
            arrivals.push_back(std::move(after));

        const SearchRun run = runSearch(script, network, arrivals);
        ASSERT_TRUE(run.tvReported.has_value());
        EXPECT_LT(*run.tvReported, SearchTimes {}.defaultLimit);
        EXPECT_LE(run.finishedAt, SearchTimes {}.defaultLimit);
        const auto listed = std::find_if(run.finished.begin(), run.finished.end(),
            [&](const SearchHit &hit) { return hit.address == c.tv; });
        ASSERT_NE(listed, run.finished.end());
        // Named: its description was fetched (unknown when it never answered).
        const DeviceNames named {"[TV] Living Room", "UE40D5500"};
        EXPECT_EQ(listed->names, c.tvSays == TvSays::Nothing ? DeviceNames {} : named);
        EXPECT_EQ(std::count(run.checked.begin(), run.checked.end(), c.tv), 1);
    }
}

// However long it takes, every address heard is checked before the search
// ends, and only once, whichever turn or the probe takes it first.
TEST(SearchMachine, NoAddressHeardIsDroppedUnchecked)
{
    Script script({{"eth0", Pc, Mask16}});
    script.start(true, 60000ms);
    std::vector<Ipv4> heard;
    for (Ipv4 address = (Pc & Mask16) + 2; heard.size() < 1000; address += 61)
        heard.push_back(address); // across the /16, some in the probed /24
    const SearchRun run = runSearch(script, Network {}, floodAt(100ms, heard, false));
    ASSERT_TRUE(script.machine().isFinished());
    EXPECT_LT(run.finishedAt, 60000ms) << "ended by its work, not by the limit";
    std::vector<Ipv4> expected = heard;
    for (const Ipv4 probed : probeAddresses({{"eth0", Pc, Mask16}})) {
        if (std::find(heard.begin(), heard.end(), probed) == heard.end())
            expected.push_back(probed);
    }
    std::vector<Ipv4> checked = run.checked;
    std::sort(checked.begin(), checked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected);
}

} // namespace
