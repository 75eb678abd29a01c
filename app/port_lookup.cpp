#include "port_lookup.h"

#include "port_text.h"

PortLookup::PortLookup(QObject *parent)
    : QObject(parent)
    , m_lookup([](const QByteArray &name) -> Ipv4Result {
        // A port in the place of an address: the hand-over is the same.
        const std::optional<std::uint16_t> port = lookUpService(name.toStdString());
        return port ? Ipv4Result(*port) : std::nullopt;
    })
{
}

void PortLookup::start(const QString &serviceName, ResultHandler handler)
{
    m_lookup.start(serviceName, [handler = std::move(handler)](Ipv4Result port) {
        handler(
            port ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*port)) : std::nullopt);
    });
}
