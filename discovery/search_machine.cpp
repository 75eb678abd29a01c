/*
 * Runs one search as a state machine. start() queues the first round of SendSearch, and each event
 * method updates the devices heard and the work in flight. goOn() then starts whatever waits and
 * has room, and finishes once nothing is left. Every instruction for the driver is appended to
 * m_actions for takeActions(), and time moves on only through timePassed(), which is called at
 * wakeTime(). m_keptBytes and the counters of waiting and running checks, fetches and probes move
 * in step with the queues and m_connections, and finishWhenDone relies on them reaching zero.
 */
#include "search_machine.h"

#include "answer_filter.h"

#include <algorithm>

namespace {

// This is the URL's cost in the byte budget. keepUrl and dropUrl use the same measure, so the
// budget gets back exactly what it gave.
std::size_t urlBytes(const DescriptionUrl &url)
{
    return url.target.size();
}

} // namespace

SearchMachine::SearchMachine(SearchTimes times)
    : m_times(times)
{
}

void SearchMachine::start(Time now, std::uint16_t port, std::vector<InterfaceAddress> interfaces,
    std::chrono::milliseconds limit)
{
    if (m_started)
        return;
    m_started = true;
    m_port = port;
    m_interfaces = std::move(interfaces);
    // A zero or negative limit takes the default: with limit 0 and the default times, m_limit is
    // now + 6000 ms.
    m_limit = now + (limit > limit.zero() ? limit : m_times.defaultLimit);
    // The first round goes out now, so the default of 3 rounds leaves 2 for onDue to send.
    m_roundsLeft = m_times.searchRounds - 1;
    sendSearch();
    // Nothing is pushed to m_actions before start's sendSearch, so its size is the number of
    // first-round datagrams, one per interface and search target, each to be answered by
    // searchSent().
    m_firstRoundPending = m_actions.size();
    // Where the search cannot go out at all, there is nothing to wait for.
    if (m_firstRoundPending == 0)
        onFirstRoundSent(now, false);
}

void SearchMachine::sendSearch()
{
    for (const InterfaceAddress &own : m_interfaces) {
        for (const std::string_view target : SearchTargets)
            m_actions.push_back(SearchStep::SendSearch {own.address, searchRequest(target)});
    }
}

void SearchMachine::searchSent(Time now, bool wentOut)
{
    if (m_firstRoundPending == 0 || m_finished)
        return; // a later round: whatever went out is welcome
    m_firstRoundWentOut = m_firstRoundWentOut || wentOut;
    if (--m_firstRoundPending == 0)
        onFirstRoundSent(now, m_firstRoundWentOut);
}

// With no datagram out, the window ends now and no later round is scheduled, so the next
// timePassed goes straight on to the probe.
void SearchMachine::onFirstRoundSent(Time now, bool wentOut)
{
    if (wentOut && m_roundsLeft > 0)
        m_nextRound = now + m_times.roundGap;
    m_windowEnd = now + (wentOut ? m_times.answerWindow : std::chrono::milliseconds::zero());
}

void SearchMachine::datagramArrived(Time now, Ipv4 sender, std::string_view datagram)
{
    if (!m_started || m_finished || m_windowOver || !isUnicastHostAddress(sender)
        || !isOnOwnSubnet(sender, m_interfaces) || isOwnAddress(sender, m_interfaces))
        return;
    const std::optional<SsdpAnswer> answer = parseSsdpAnswer(datagram);
    if (!answer)
        return;
    // heard() gives nothing once MaxKeptBytes would be passed, and the answer is then dropped.
    Device *device = heard(sender);
    if (!device)
        return;
    if (answer->mediaRenderer && !device->renderer)
        onRenderer(sender, *device);
    // A device answers each search round and each search target: its
    // description is fetched once, from the first answer that names one.
    if (!device->url && !device->fetchTried && device->port != Device::Port::Closed)
        keepUrl(*device, answer->location, sender);
    goOn(now);
}

SearchMachine::Device *SearchMachine::heard(Ipv4 sender)
{
    if (const auto known = m_devices.find(sender); known != m_devices.end())
        return &known->second;
    // A new device costs DeviceBytes, is queued for its port check and counts in m_waiting until
    // startCheck takes it.
    if (m_keptBytes + DeviceBytes > MaxKeptBytes)
        return nullptr;
    m_keptBytes += DeviceBytes;
    m_checkQueue.pushAnswer(sender);
    ++m_waiting;
    return &m_devices.try_emplace(sender).first->second;
}

void SearchMachine::onRenderer(Ipv4 sender, Device &device)
{
    device.renderer = true;
    // A device still waiting is pushed again on the renderer side of the check queue. One being
    // checked gets its renderer place later, when queueFetch sees renderer set.
    if (device.port == Device::Port::Waiting)
        m_checkQueue.pushRenderer(sender);
    else if (device.port == Device::Port::Open && device.url && !device.fetchTried)
        m_fetchQueue.pushRenderer(sender);
}

void SearchMachine::keepUrl(Device &device, std::string_view location, Ipv4 sender)
{
    std::optional<DescriptionUrl> url = descriptionToFetch(location, sender, m_port, m_interfaces);
    // No URL is kept when descriptionToFetch rejects the location or its bytes would pass the
    // budget. An open port is then reported without names.
    if (!url || m_keptBytes + urlBytes(*url) > MaxKeptBytes)
        return;
    m_keptBytes += urlBytes(*url);
    device.url = std::move(url);
    // If the port is already open, the fetch is queued now; otherwise onPortKnown queues it when
    // the check ends open.
    if (device.port == Device::Port::Open)
        queueFetch(sender, device);
}

void SearchMachine::dropUrl(Device &device)
{
    if (device.url)
        m_keptBytes -= urlBytes(*device.url);
    device.url.reset();
}

SearchMachine::Job SearchMachine::startJob(Connection::Kind kind, Ipv4 address, Time deadline)
{
    // Job numbers count up from 1 and are never reused, so an event of an ended job finds nothing
    // in m_connections.
    const Job job = ++m_lastJob;
    m_connections.emplace(job, Connection {kind, address, deadline, std::nullopt});
    return job;
}

bool SearchMachine::isWaiting(Ipv4 address) const
{
    const auto found = m_devices.find(address);
    return found != m_devices.end() && found->second.port == Device::Port::Waiting;
}

void SearchMachine::startCheck(Connection::Kind kind, Ipv4 address, Time deadline)
{
    // A probe may hit an address never heard of, which has no device to move. A heard one leaves
    // m_waiting, so isWaiting no longer accepts it for the check queue.
    if (const auto heard = m_devices.find(address); heard != m_devices.end()) {
        heard->second.port = Device::Port::Checking;
        --m_waiting;
    }
    ++(kind == Connection::Kind::Probe ? m_probing : m_checking);
    const Job job = startJob(kind, address, deadline);
    m_actions.emplace_back(
        std::in_place_type<SearchStep::CheckPort>, SearchStep::CheckPort {job, address, m_port});
}

void SearchMachine::launchChecks(Time now)
{
    const auto waiting = [this](Ipv4 address) { return isWaiting(address); };
    while (m_checking < ChecksAtOnce && m_waiting > 0) {
        const std::optional<Ipv4> address = m_checkQueue.take(waiting);
        if (!address)
            break;
        startCheck(Connection::Kind::AnswerCheck, *address, now + m_times.answerCheck);
    }
}

void SearchMachine::portChecked(Time now, Job job, bool open)
{
    const auto found = m_connections.find(job);
    // Fetch jobs end through descriptionArrived or descriptionEnded, never here.
    if (found == m_connections.end() || found->second.kind == Connection::Kind::Fetch)
        return;
    const Connection connection = found->second;
    m_connections.erase(found);
    --(connection.kind == Connection::Kind::Probe ? m_probing : m_checking);
    onPortKnown(connection.address, open);
    goOn(now);
}

void SearchMachine::onPortKnown(Ipv4 address, bool open)
{
    auto known = m_devices.find(address);
    if (known == m_devices.end()) {
        if (!open)
            return; // a probe's: nothing to keep
        // Bounded by the probe's addresses, a few hundred at most.
        m_keptBytes += DeviceBytes;
        known = m_devices.try_emplace(address).first;
    }
    Device &device = known->second;
    device.port = open ? Device::Port::Open : Device::Port::Closed;
    // A closed port drops the URL and gives back its bytes. An open one is fetched first when a
    // URL is kept, and is otherwise reported at once without names.
    if (!open)
        dropUrl(device); // no TV: its name is not wanted
    else if (device.url)
        queueFetch(address, device);
    else
        report(address, device);
}

void SearchMachine::queueFetch(Ipv4 address, const Device &device)
{
    // m_fetchesWaiting counts devices, not queue entries. A renderer sits on both sides of the
    // queue but is fetched once, because launchFetches sets fetchTried.
    m_fetchQueue.pushAnswer(address);
    if (device.renderer)
        m_fetchQueue.pushRenderer(address);
    ++m_fetchesWaiting;
}

void SearchMachine::launchFetches(Time now)
{
    const auto waiting = [this](Ipv4 address) {
        const Device &device = m_devices.at(address);
        return device.url && !device.fetchTried;
    };
    while (m_fetching < FetchesAtOnce && m_fetchesWaiting > 0) {
        const std::optional<Ipv4> address = m_fetchQueue.take(waiting);
        if (!address)
            break;
        Device &device = m_devices.at(*address);
        device.fetchTried = true;
        --m_fetchesWaiting;
        ++m_fetching;
        const Job job = startJob(Connection::Kind::Fetch, *address, now + m_times.description);
        m_connections.at(job).reader.emplace(MaxDescriptionBytes);
        m_actions.push_back(
            SearchStep::FetchDescription {job, *device.url, descriptionRequest(*device.url)});
        // The action holds its own copy of the URL, so the device's copy and its bytes go back to
        // the budget now.
        dropUrl(device);
    }
}

void SearchMachine::descriptionArrived(Time now, Job job, std::string_view bytes)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end() || !found->second.reader)
        return;
    const HttpResponseReader::State state = found->second.reader->feed(bytes);
    if (state != HttpResponseReader::State::Complete && state != HttpResponseReader::State::Failed)
        return;
    // The machine wants nothing more from this connection, so the driver is told to close it
    // before the fetch ends.
    m_actions.push_back(SearchStep::Close {job});
    endFetch(job);
    goOn(now);
}

void SearchMachine::descriptionEnded(Time now, Job job)
{
    const auto found = m_connections.find(job);
    if (found == m_connections.end() || !found->second.reader)
        return;
    endFetch(job);
    goOn(now);
}

void SearchMachine::endFetch(Job job)
{
    // Callers have checked that the job exists and has a reader. The entry is erased before
    // onDescribed, so the job is over by then.
    const auto found = m_connections.find(job);
    const Ipv4 address = found->second.address;
    const std::optional<std::string> body = found->second.reader->body();
    m_connections.erase(found);
    onDescribed(address, body);
}

void SearchMachine::onDescribed(Ipv4 address, const std::optional<std::string> &body)
{
    Device &device = m_devices.at(address);
    --m_fetching;
    // When the reader gives no body, the TV is still reported, with empty names.
    if (body)
        device.names = readDeviceNames(*body);
    // A TV is reported with its names, so once its description is in.
    report(address, device);
}

void SearchMachine::goOn(Time now)
{
    if (m_finished)
        return;
    launchChecks(now);
    launchFetches(now);
    launchProbes(now);
    finishWhenDone();
}

void SearchMachine::onAnswerWindowOver(Time now)
{
    // Answers end for good: rounds still due are dropped, and the driver is told to stop
    // listening.
    m_windowOver = true;
    m_windowEnd.reset();
    m_nextRound.reset();
    m_actions.push_back(SearchStep::StopListening {});
    // The probe runs only when no device has shown the port open by now.
    const bool tvKnown = std::any_of(m_devices.begin(), m_devices.end(),
        [](const auto &entry) { return entry.second.port == Device::Port::Open; });
    // Devices that answered and still wait are probed as well: whichever
    // turn comes first checks them.
    if (!tvKnown)
        m_probeQueue = probeAddresses(m_interfaces);
    goOn(now);
}

void SearchMachine::launchProbes(Time now)
{
    // Probes have their own limit, probesAtOnce, beside ChecksAtOnce for the devices that
    // answered.
    while (m_probing < static_cast<std::size_t>(m_times.probesAtOnce)
        && m_probeNext < m_probeQueue.size()) {
        const Ipv4 address = m_probeQueue[m_probeNext++];
        if (m_devices.contains(address) && !isWaiting(address))
            continue; // checked already, or being checked
        startCheck(Connection::Kind::Probe, address, now + m_times.probe);
    }
}

void SearchMachine::report(Ipv4 address, Device &device)
{
    // Each device is reported once, so finish() can report every open device without repeating
    // one.
    if (device.reported)
        return;
    device.reported = true;
    m_found.push_back({address, device.names});
    m_actions.push_back(SearchStep::ReportTv {m_found.back()});
}

void SearchMachine::finishWhenDone()
{
    // The end waits for the window and every probe, then for all checks and fetches, whether
    // running or queued.
    if (!m_windowOver || m_probing > 0 || m_probeNext < m_probeQueue.size())
        return;
    if (m_checking == 0 && m_fetching == 0 && m_waiting == 0 && m_fetchesWaiting == 0)
        finish();
}

void SearchMachine::finish()
{
    // At the time limit: a TV whose description is late comes without names.
    for (auto &[address, device] : m_devices) {
        if (device.port == Device::Port::Open)
            report(address, device);
    }
    m_finished = true;
    // The Finish list is sorted by address, while m_found keeps the order of the ReportTv actions.
    std::vector<SearchHit> tvs = m_found;
    std::stable_sort(tvs.begin(), tvs.end(),
        [](const SearchHit &a, const SearchHit &b) { return a.address < b.address; });
    m_actions.push_back(SearchStep::Finish {std::move(tvs)});
    // With no connections left, later events of their jobs find nothing and are ignored, and no
    // deadline is awaited.
    m_connections.clear();
}

std::optional<SearchMachine::Time> SearchMachine::wakeTime() const
{
    if (!m_started || m_finished)
        return std::nullopt;
    Time next = m_limit;
    // The wake time is the earliest of the limit, the window's end, the next round and every
    // connection's deadline.
    for (const std::optional<Time> &time : {m_windowEnd, m_nextRound}) {
        if (time)
            next = std::min(next, *time);
    }
    for (const auto &[job, connection] : m_connections)
        next = std::min(next, connection.deadline);
    return next;
}

void SearchMachine::timePassed(Time now)
{
    // In the order of their times, as timers of their own would fire. Each
    // round ends one deadline, or moves the rounds' on; the rounds are few.
    // Work started meanwhile gets its time from now: a driver that wakes
    // late must not cut it short.
    for (std::optional<Time> due = wakeTime(); due && *due <= now; due = wakeTime())
        onDue(*due, now);
}

void SearchMachine::onDue(Time due, Time now)
{
    // The limit is tested first, so it wins over any other work due at the same time.
    if (due == m_limit)
        return finish();
    if (m_windowEnd == due)
        return onAnswerWindowOver(now);
    if (m_nextRound == due) {
        sendSearch();
        // Rounds count down: with the default 3, this call sends round 2 and schedules round 3,
        // whose call leaves none. Each gap runs from now.
        m_nextRound = --m_roundsLeft > 0 ? std::optional(now + m_times.roundGap) : std::nullopt;
        return;
    }
    const auto late = std::find_if(m_connections.begin(), m_connections.end(),
        [due](const auto &entry) { return entry.second.deadline == due; });
    if (late == m_connections.end())
        return;
    const Job job = late->first;
    // A fetch that runs out of time ends with whatever its reader holds, and a check that runs out
    // counts as closed.
    m_actions.push_back(SearchStep::Close {job});
    if (late->second.kind == Connection::Kind::Fetch)
        endFetch(job);
    else
        portChecked(now, job, false);
    goOn(now);
}
