#include "name_lookup.h"

#include <QUrl>

#include <mutex>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

// Shared by the object and the lookup's thread. The thread posts its result
// only while the lookup is still wanted; abandoning takes the same lock, so a
// result is never posted to an object that is going away.
struct NameLookup::Ticket {
    std::mutex mutex;
    NameLookup *receiver = nullptr;
};

Ipv4Result firstIpv4Address(const QByteArray &aceName)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(aceName.constData(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    Ipv4Result address;
    if (found && found->ai_family == AF_INET)
        address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

NameLookup::NameLookup(Resolver resolver, QObject *parent)
    : QObject(parent)
    , m_resolver(std::move(resolver))
{
}

NameLookup::~NameLookup()
{
    abandon();
}

void NameLookup::start(const QString &hostName, ResultHandler handler)
{
    // International names go to the resolver in their ASCII form, as QHostInfo
    // sent them; a name that has none cannot be looked up.
    const QByteArray aceName = QUrl::toAce(hostName);
    run(
        [aceName, resolver = m_resolver]() -> Ipv4Result {
            return aceName.isEmpty() ? std::nullopt : resolver(aceName);
        },
        std::move(handler));
}

void NameLookup::run(std::function<Ipv4Result()> job, ResultHandler handler)
{
    abandon();
    auto ticket = std::make_shared<Ticket>();
    ticket->receiver = this;
    m_current = ticket;
    m_handler = std::move(handler);
    try {
        std::thread([ticket, job = std::move(job)] { post(ticket, job()); }).detach();
    } catch (const std::system_error &) {
        post(ticket, std::nullopt); // no thread to be had: the lookup finds nothing
    }
}

void NameLookup::post(const std::shared_ptr<Ticket> &ticket, Ipv4Result address)
{
    const std::lock_guard lock(ticket->mutex);
    if (NameLookup *receiver = ticket->receiver) {
        QMetaObject::invokeMethod(
            receiver, [receiver, ticket, address] { receiver->deliver(ticket, address); },
            Qt::QueuedConnection);
    }
}

void NameLookup::abandon()
{
    if (!m_current)
        return;
    {
        const std::lock_guard lock(m_current->mutex);
        m_current->receiver = nullptr;
    }
    m_current.reset();
    m_handler = nullptr;
}

void NameLookup::deliver(const std::shared_ptr<Ticket> &ticket, Ipv4Result address)
{
    // A result posted just before its lookup was abandoned (or replaced).
    if (ticket != m_current)
        return;
    m_current.reset();
    const ResultHandler handler = std::exchange(m_handler, nullptr);
    handler(address);
}
