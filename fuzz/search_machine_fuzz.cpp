// The search machine driven by any sequence of events: answers from any
// sender, port checks and fetches ending either way, description bytes,
// time passing. Whatever comes, the work in flight stays bounded, no
// address is checked twice, nothing goes to the PC itself or off its
// subnet, each TV is reported once, and the search ends once, with its TVs
// sorted and each once.

#include "fuzz_check.h"
#include "search_machine.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

constexpr Ipv4 Pc = 0x0A4D0102; // 10.77.1.2
constexpr Ipv4 Mask = 0xFFFFFC00; // a /22: some senders fall outside the probed /24
constexpr std::uint16_t Port = 55000;

// The input read byte by byte; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string take(std::size_t count)
    {
        count = std::min(count, m_size - std::min(m_at, m_size));
        std::string text(reinterpret_cast<const char *>(m_data + m_at), count);
        m_at += count;
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::string answerFrom(Ipv4 sender, std::uint8_t kind)
{
    std::string text = "HTTP/1.1 200 OK\r\nST: ";
    text += (kind & 1) ? SearchTargets[0] : SearchTargets[1];
    text += "\r\n";
    if (kind & 2) {
        const Ipv4 host = (kind & 4) ? Pc : sender; // now and then the PC itself
        text += "LOCATION: http://" + ipv4Text(host) + ((kind & 8) ? ":55000" : ":8080") + "/d\r\n";
    }
    return text + "\r\n";
}

// What the machine asked for, checked as it comes.
struct Watch {
    std::map<SearchStep::Job, bool> open; // job -> is a fetch
    std::set<Ipv4> checked;
    std::set<Ipv4> reported;
    bool finished = false;

    void take(SearchMachine &machine)
    {
        for (const SearchAction &action : machine.takeActions()) {
            fuzzCheck(!finished, "nothing after the end");
            if (const auto *check = std::get_if<SearchStep::CheckPort>(&action)) {
                fuzzCheck(check->port == Port, "the port searched for");
                fuzzCheck(check->address != Pc, "never the PC itself");
                fuzzCheck((check->address & Mask) == (Pc & Mask), "only the PC's own subnet");
                fuzzCheck(checked.insert(check->address).second, "each address checked once");
                open.emplace(check->job, false);
            } else if (const auto *fetch = std::get_if<SearchStep::FetchDescription>(&action)) {
                fuzzCheck(fetch->url.host != Pc && fetch->url.port != Port,
                    "no fetch from the PC or the searched port");
                fuzzCheck(checked.contains(fetch->url.host), "a fetch only after a check");
                open.emplace(fetch->job, true);
            } else if (const auto *close = std::get_if<SearchStep::Close>(&action)) {
                open.erase(close->job);
            } else if (const auto *report = std::get_if<SearchStep::ReportTv>(&action)) {
                fuzzCheck(reported.insert(report->tv.address).second, "each TV reported once");
            } else if (const auto *finish = std::get_if<SearchStep::Finish>(&action)) {
                finished = true;
                std::set<Ipv4> listed;
                for (const SearchHit &tv : finish->tvs)
                    listed.insert(tv.address);
                fuzzCheck(listed == reported, "the end lists the TVs reported");
                fuzzCheck(std::is_sorted(finish->tvs.begin(), finish->tvs.end(),
                              [](const SearchHit &a, const SearchHit &b) {
                                  return a.address < b.address;
                              }),
                    "sorted by address");
            }
        }
        std::size_t checks = 0;
        for (const auto &[job, fetch] : open)
            checks += fetch ? 0 : 1;
        fuzzCheck(checks <= SearchMachine::ChecksAtOnce + 64, "port checks in flight bounded");
        fuzzCheck(open.size() - checks <= SearchMachine::FetchesAtOnce, "fetches bounded");
        fuzzCheck(
            machine.keptBytes() <= SearchMachine::MaxKeptBytes + 256 * 1024, "bytes kept bounded");
    }

    // One of the jobs still open, picked by a byte; 0 when none is.
    SearchStep::Job pick(std::uint8_t byte) const
    {
        if (open.empty())
            return 0;
        auto chosen = open.begin();
        std::advance(chosen, static_cast<std::ptrdiff_t>(byte % open.size()));
        return chosen->first;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    SearchMachine machine;
    SearchMachine::Time now {};
    Watch watch;
    machine.start(now, Port, {{"eth0", Pc, Mask}}, std::chrono::milliseconds(0));
    watch.take(machine);
    for (int step = 0; step < 4096 && !bytes.empty() && !watch.finished; ++step) {
        switch (bytes.next() % 6) {
        case 0: {
            const auto high = static_cast<Ipv4>(bytes.next());
            const Ipv4 sender = (Pc & Mask) + (high << 3 | (bytes.next() & 7u));
            machine.datagramArrived(now, sender, answerFrom(sender, bytes.next()));
            break;
        }
        case 1: {
            // Done by the driver: the job is over for it too.
            const SearchStep::Job job = watch.pick(bytes.next());
            machine.portChecked(now, job, bytes.next() & 1);
            watch.open.erase(job);
            break;
        }
        case 2: {
            const SearchStep::Job job = watch.pick(bytes.next());
            machine.descriptionArrived(now, job, bytes.take(bytes.next()));
            break;
        }
        case 3: {
            const SearchStep::Job job = watch.pick(bytes.next());
            machine.descriptionEnded(now, job);
            watch.open.erase(job);
            break;
        }
        case 4:
            now += std::chrono::milliseconds(bytes.next() * 20);
            machine.timePassed(now);
            break;
        default:
            machine.searchSent(now, bytes.next() & 1);
            break;
        }
        watch.take(machine);
    }
    // The limit ends every search.
    now += std::chrono::hours(1);
    machine.timePassed(now);
    watch.take(machine);
    fuzzCheck(watch.finished && machine.isFinished(), "the limit ends the search");
    return 0;
}
