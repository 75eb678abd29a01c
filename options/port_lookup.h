#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QSocketNotifier;

// Looks a service name's port up without blocking the GUI thread: the
// services database may be served by the system's name services (NIS,
// LDAP), which can take as long as a host name lookup. The lookup runs on a
// thread of its own, as the sender's do (background_lookup.h).
class PortLookup final : public QObject {
    Q_OBJECT

public:
    using ResultHandler = std::function<void(std::optional<std::uint16_t> port)>;

    explicit PortLookup(QObject *parent = nullptr);
    ~PortLookup() override;

    // Abandons any lookup under way; the handler runs later from the event
    // loop, never from inside start().
    void start(const QString &serviceName, ResultHandler handler);
    // Safe at any time; the handler of the lookup under way never runs.
    void abandon();
    bool isRunning() const { return static_cast<bool>(m_handler); }

private:
    void deliver(std::optional<std::uint32_t> port);

    int m_fd = -1; // the lookup's answer
    QSocketNotifier *m_readable = nullptr; // a child, watching m_fd
    std::uint64_t m_started = 0; // counts the lookups; a stale call sees another number
    ResultHandler m_handler;
};
