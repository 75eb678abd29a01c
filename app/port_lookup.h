#pragma once

#include "name_lookup.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Looks a service name's port up without blocking the GUI thread: the
// services database may be served by the system's name services (NIS,
// LDAP), which can take as long as a host name lookup. The lookup runs as
// NameLookup runs one for a host name, on a thread of its own.
class PortLookup final : public QObject {
    Q_OBJECT

public:
    using ResultHandler = std::function<void(std::optional<std::uint16_t> port)>;

    explicit PortLookup(QObject *parent = nullptr);

    // Abandons any lookup under way; the handler runs later from the event
    // loop, never from inside start().
    void start(const QString &serviceName, ResultHandler handler);
    void abandon() { m_lookup.abandon(); }
    bool isRunning() const { return m_lookup.isRunning(); }

private:
    NameLookup m_lookup;
};
