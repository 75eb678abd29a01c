#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// An IPv4 address in network byte order; nothing when there is none.
using Ipv4Result = std::optional<std::uint32_t>;

// The first IPv4 address the system resolver lists for an ASCII (ACE) host
// name. Blocks for as long as the resolver takes.
Ipv4Result firstIpv4Address(const QByteArray &aceName);

// Looks host names up without blocking the event loop: each lookup runs the
// resolver on a thread of its own and posts the result back to this object's
// thread. QHostInfo would do the same but needs QtNetwork, which neither
// program may load for this alone; getaddrinfo_a cannot cancel a lookup
// under way either, so it would need the same hand-over.
//
// An abandoned lookup is left to finish on its own: its result is dropped,
// and its thread is detached, so a resolver that hangs never delays exit.
class NameLookup final : public QObject {
    Q_OBJECT

public:
    using Resolver = std::function<Ipv4Result(const QByteArray &aceName)>;
    using ResultHandler = std::function<void(Ipv4Result address)>;

    explicit NameLookup(Resolver resolver = firstIpv4Address, QObject *parent = nullptr);
    ~NameLookup() override;

    // Abandons any lookup under way. The handler runs later from the event
    // loop, never from inside start().
    void start(const QString &hostName, ResultHandler handler);
    // The same for any other lookup that may block, such as a service name
    // in the services database: `job` runs on a thread of its own.
    void run(std::function<Ipv4Result()> job, ResultHandler handler);
    // Safe at any time; the handler of the lookup under way never runs.
    void abandon();
    bool isRunning() const { return m_current != nullptr; }

private:
    struct Ticket;
    // From any thread.
    static void post(const std::shared_ptr<Ticket> &ticket, Ipv4Result address);
    void deliver(const std::shared_ptr<Ticket> &ticket, Ipv4Result address);

    Resolver m_resolver;
    std::shared_ptr<Ticket> m_current;
    ResultHandler m_handler;
};
