#include "port_lookup.h"

#include "background_lookup.h"
#include "target_plan.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <unistd.h>

PortLookup::PortLookup(QObject *parent)
    : QObject(parent)
{
}

PortLookup::~PortLookup()
{
    abandon();
}

void PortLookup::start(const QString &serviceName, ResultHandler handler)
{
    abandon();
    m_handler = std::move(handler);
    const std::uint64_t lookup = ++m_started;
    m_fd = startBackgroundLookup([name = serviceName.toStdString()] {
        const std::optional<std::uint16_t> port = lookUpServicePort(name);
        return LookupResult {port ? std::optional<std::uint32_t>(*port) : std::nullopt};
    });
    if (m_fd < 0) {
        // No thread to be had: the lookup finds nothing, told as ever.
        QTimer::singleShot(0, this, [this, lookup] {
            if (lookup == m_started)
                deliver(std::nullopt);
        });
        return;
    }
    m_readable = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this,
        [this] { deliver(readLookupAnswer(m_fd).number); });
}

void PortLookup::abandon()
{
    m_handler = nullptr;
    if (m_fd < 0)
        return;
    // Disabled before the close: no watch on a number handed out again; let
    // go from the event loop, since this may run inside its own signal.
    m_readable->setEnabled(false);
    std::exchange(m_readable, nullptr)->deleteLater();
    ::close(std::exchange(m_fd, -1));
}

void PortLookup::deliver(std::optional<std::uint32_t> port)
{
    if (!m_handler)
        return;
    const ResultHandler handler = m_handler;
    abandon();
    handler(port ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*port)) : std::nullopt);
}
