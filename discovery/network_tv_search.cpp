/*
 * Runs one search at a time as a chain of timers and callbacks. start opens an SSDP socket per
 * interface and sends the first round. An unicast sender on an own subnet that answers and is not
 * yet known goes into m_devices and the check queue; a device whose port is open goes on to the
 * fetch queue, and when the answer window ends with no open port, the subnets are probed. goOn and
 * finishWhenDone move the queues on after each event, and finish emits the list sorted by address.
 * Every step that emits checks m_run and m_running afterwards, since a slot may cancel or restart
 * the search.
 */
#include "network_tv_search.h"

#include "answer_filter.h"
#include "description_fetch.h"
#include "found_tv_list.h"
#include "network_interfaces.h"
#include "port_check.h"
#include "ssdp_socket.h"

#include <algorithm>

namespace {

// Only the target's length is counted against MaxKeptBytes for a kept URL.
std::size_t urlBytes(const DescriptionUrl &url)
{
    return url.target.size();
}

} // namespace

NetworkTvSearch::NetworkTvSearch(QObject *parent)
    : NetworkTvSearch(upIpv4Interfaces, SearchTimes {}, parent)
{
}

NetworkTvSearch::NetworkTvSearch(InterfaceSource interfaces, SearchTimes times, QObject *parent)
    : TvSearch(parent)
    , m_interfaceSource(std::move(interfaces))
    , m_times(times)
{
    m_roundTimer.setInterval(m_times.roundGapMs);
    m_answerWindow.setSingleShot(true);
    m_limit.setSingleShot(true);
    connect(&m_roundTimer, &QTimer::timeout, this, &NetworkTvSearch::onRoundGap);
    connect(&m_answerWindow, &QTimer::timeout, this, &NetworkTvSearch::onAnswerWindowOver);
    connect(&m_limit, &QTimer::timeout, this, &NetworkTvSearch::finish);
}

NetworkTvSearch::~NetworkTvSearch()
{
    tearDown();
}

void NetworkTvSearch::start(quint16 port, int timeoutMs)
{
    // A search still running is torn down first, and m_run moves on so its late callbacks can
    // tell.
    cancel();
    m_running = true;
    m_port = port;
    m_interfaces = m_interfaceSource();
    for (const InterfaceAddress &own : m_interfaces) {
        Owned<SsdpSocket> socket(new SsdpSocket(
            [this](QByteArrayView datagram, Ipv4 sender) { onAnswer(datagram, sender); }, this));
        // A socket that cannot open on its interface is not kept; its deleter stops it and deletes
        // it from the event loop.
        if (socket->open(own.address))
            m_sockets.push_back(std::move(socket));
    }
    // Where the search cannot go out at all, there is nothing to wait for.
    const bool sent = sendSearch();
    // The first round has just gone out: with searchRounds 3, two are left for the round timer.
    m_roundsLeft = m_times.searchRounds - 1;
    if (sent && m_roundsLeft > 0)
        m_roundTimer.start();
    // When nothing could be sent, the window ends at once (0 ms), which leads straight to probing.
    m_answerWindow.start(sent ? m_times.answerWindowMs : 0);
    // A timeoutMs of 0 or less means defaultLimitMs; this timer calls finish whatever is still in
    // flight.
    m_limit.start(timeoutMs > 0 ? timeoutMs : m_times.defaultLimitMs);
}

void NetworkTvSearch::cancel()
{
    tearDown();
    m_running = false;
}

bool NetworkTvSearch::sendSearch()
{
    bool sent = false;
    for (const Owned<SsdpSocket> &socket : m_sockets) {
        for (const std::string_view target : SearchTargets) {
            const std::string request = searchRequest(target);
            // The call comes before "|| sent" so that every socket sends every target, even after
            // one send succeeded.
            sent = socket->sendToGroup(QByteArrayView(request.data(), qsizetype(request.size())))
                || sent;
        }
    }
    return sent;
}

void NetworkTvSearch::onRoundGap()
{
    sendSearch();
    // From two rounds left, the first gap leaves 1 and the second leaves 0 and stops the timer:
    // three sends in all.
    if (--m_roundsLeft <= 0)
        m_roundTimer.stop();
}

void NetworkTvSearch::onAnswer(QByteArrayView datagram, Ipv4 sender)
{
    if (m_windowOver || !isUnicastHostAddress(sender) || !isOnOwnSubnet(sender, m_interfaces))
        return;
    const std::optional<SsdpAnswer> answer
        = parseSsdpAnswer(std::string_view(datagram.data(), std::size_t(datagram.size())));
    if (!answer)
        return;
    auto known = m_devices.find(sender);
    if (known == m_devices.end()) {
        // Each new device costs DeviceBytes; a new device that would pass MaxKeptBytes is dropped,
        // while devices already known still count their answers.
        if (m_keptBytes + DeviceBytes > MaxKeptBytes)
            return;
        m_keptBytes += DeviceBytes;
        known = m_devices.try_emplace(sender).first;
        m_checkQueue.push_back(sender);
    }
    // A device answers each search round and each search target: its
    // description is fetched once, from the first answer that names one.
    Device &device = known->second;
    if (!device.url && !device.fetchTried && device.port != Device::Port::Closed)
        keepUrl(device, answer->location, sender);
    goOn();
}

void NetworkTvSearch::keepUrl(Device &device, std::string_view location, Ipv4 sender)
{
    std::optional<DescriptionUrl> url = descriptionToFetch(location, sender, m_port, m_interfaces);
    if (!url || m_keptBytes + urlBytes(*url) > MaxKeptBytes)
        return;
    m_keptBytes += urlBytes(*url);
    device.url = std::move(url);
    // While the port is still Waiting or Checking, onChecked queues the fetch once the port turns
    // out open.
    if (device.port == Device::Port::Open)
        m_fetchQueue.push_back(sender);
}

void NetworkTvSearch::dropUrl(Device &device)
{
    if (device.url)
        m_keptBytes -= urlBytes(*device.url);
    device.url.reset();
}

void NetworkTvSearch::launchChecks()
{
    while (m_checking < ChecksAtOnce && !m_checkQueue.empty()) {
        const Ipv4 address = m_checkQueue.front();
        m_checkQueue.pop_front();
        Device &device = m_devices.at(address);
        device.port = Device::Port::Checking;
        ++m_checking;
        // device.check owns the check; resetting it stops the check through StopLater.
        device.check = startPortCheck(address, m_times.answerCheckMs, &NetworkTvSearch::onChecked);
    }
}

NetworkTvSearch::Owned<PortCheck> NetworkTvSearch::startPortCheck(
    Ipv4 address, int timeoutMs, void (NetworkTvSearch::*done)(Ipv4, bool))
{
    Owned<PortCheck> check(new PortCheck(
        address, m_port, timeoutMs,
        [this, address, done](bool open) { (this->*done)(address, open); }, this));
    check->start();
    return check;
}

void NetworkTvSearch::onChecked(Ipv4 address, bool open)
{
    Device &device = m_devices.at(address);
    // The check is let go inside its own callback, which is why StopLater only deletes it later.
    device.check.reset();
    --m_checking;
    device.port = open ? Device::Port::Open : Device::Port::Closed;
    if (!open) {
        dropUrl(device); // no TV: its name is not wanted
    } else if (device.url) {
        m_fetchQueue.push_back(address);
    } else if (!report(address, device)) {
        return;
    }
    goOn();
}

void NetworkTvSearch::launchFetches()
{
    while (m_fetching < FetchesAtOnce && !m_fetchQueue.empty()) {
        const Ipv4 address = m_fetchQueue.front();
        m_fetchQueue.pop_front();
        Device &device = m_devices.at(address);
        // A device whose URL was dropped or whose fetch was already tried is skipped.
        if (!device.url || device.fetchTried)
            continue;
        device.fetchTried = true;
        ++m_fetching;
        device.fetch.reset(new DescriptionFetch(
            *device.url, m_times.descriptionMs,
            [this, address](const std::optional<std::string> &body) { onDescribed(address, body); },
            this));
        // The URL's bytes go back to the budget, and fetchTried keeps it from being queued again.
        dropUrl(device);
        device.fetch->start();
    }
}

void NetworkTvSearch::onDescribed(Ipv4 address, const std::optional<std::string> &body)
{
    Device &device = m_devices.at(address);
    device.fetch.reset();
    --m_fetching;
    // A failed fetch leaves the names empty; the TV is still reported.
    if (body)
        device.names = readDeviceNames(*body);
    // A TV is reported with its names, so once its description is in.
    if (!report(address, device))
        return;
    goOn();
}

void NetworkTvSearch::goOn()
{
    launchChecks();
    launchFetches();
    finishWhenDone();
}

void NetworkTvSearch::onAnswerWindowOver()
{
    m_windowOver = true;
    m_roundTimer.stop();
    // Closing the sockets ends the answers; later datagrams have nowhere to arrive.
    m_sockets.clear();
    // One device with its port already open means a TV was heard, so the subnets are not probed.
    const bool tvKnown = std::any_of(m_devices.begin(), m_devices.end(),
        [](const auto &entry) { return entry.second.port == Device::Port::Open; });
    if (!tvKnown)
        startProbe();
    finishWhenDone();
}

void NetworkTvSearch::startProbe()
{
    // Devices that answered are being checked, or were, already.
    m_probeQueue = probeAddresses(m_interfaces);
    // Addresses that answered are left out of the probe.
    std::erase_if(m_probeQueue, [this](Ipv4 address) { return m_devices.contains(address); });
    m_probeNext = 0;
    launchProbes();
}

void NetworkTvSearch::launchProbes()
{
    while (m_probes.size() < static_cast<std::size_t>(m_times.probesAtOnce)
        && m_probeNext < m_probeQueue.size()) {
        const Ipv4 address = m_probeQueue[m_probeNext++];
        m_probes.emplace(
            address, startPortCheck(address, m_times.probeMs, &NetworkTvSearch::onProbed));
    }
}

void NetworkTvSearch::onProbed(Ipv4 address, bool open)
{
    m_probes.erase(address);
    if (open) {
        // operator[] adds a device for the probed address; it is not counted against MaxKeptBytes.
        Device &device = m_devices[address];
        device.port = Device::Port::Open;
        if (!report(address, device))
            return;
    }
    launchProbes();
    finishWhenDone();
}

bool NetworkTvSearch::report(Ipv4 address, Device &device)
{
    if (device.reported)
        return true;
    device.reported = true;
    // The PC's own address towards the TV; an empty string when there is no route.
    const std::optional<Ipv4> local = sourceAddressTo(address, m_port);
    const FoundTv tv {ipv4Text(address), m_port, device.names.name, device.names.model,
        local ? ipv4Text(*local) : std::string()};
    m_found.push_back(tv);
    // The number is taken before the signal, since a slot may restart the search (m_run changes)
    // or cancel it (m_running turns false).
    const std::uint64_t run = m_run;
    Q_EMIT tvFound(tv);
    return m_running && run == m_run;
}

void NetworkTvSearch::finishWhenDone()
{
    // Not done while answers may still come or probes are in flight or waiting.
    if (!m_windowOver || !m_probes.empty() || m_probeNext < m_probeQueue.size())
        return;
    if (m_checking == 0 && m_fetching == 0 && m_checkQueue.empty() && m_fetchQueue.empty())
        finish();
}

void NetworkTvSearch::finish()
{
    // At the time limit: a TV whose description is late comes without names.
    for (auto &[address, device] : m_devices) {
        // At the time limit, open ports whose fetch is late or still queued are reported now,
        // without names.
        if (device.port == Device::Port::Open && !report(address, device))
            return;
    }
    const std::vector<FoundTv> sorted = sortedByAddress(m_found);
    const QList<FoundTv> tvs(sorted.begin(), sorted.end());
    // The list is copied out before cancel clears m_found, and the search is torn down before the
    // signal so that a slot can start a new one.
    cancel();
    Q_EMIT finished(tvs);
}

void NetworkTvSearch::tearDown()
{
    // The number changes first, so that a report already in progress sees a search that ended.
    ++m_run;
    m_roundTimer.stop();
    m_answerWindow.stop();
    m_limit.stop();
    m_sockets.clear();
    // Clearing the devices lets go of their checks and fetches, which StopLater stops.
    m_devices.clear();
    m_keptBytes = 0;
    m_checkQueue.clear();
    m_checking = 0;
    m_fetchQueue.clear();
    m_fetching = 0;
    m_probes.clear();
    m_probeQueue.clear();
    m_probeNext = 0;
    m_found.clear();
    m_windowOver = false;
}
