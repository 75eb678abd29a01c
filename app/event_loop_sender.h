#pragma once

#include "background_lookup.h"
#include "send_machine.h"
#include "send_status.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

// The sending machine (SendMachine) on the GUI thread without ever blocking
// it: sockets are non-blocking and watched by a notifier each, a host name
// or a service name as the port is looked up on a thread of its own
// (background_lookup.h), and one timer wakes the machine when it asks. Its
// reports go to the status view, one call each.
class EventLoopSender final : public QObject {
    Q_OBJECT

public:
    // Finds a host name's IPv4 address; blocks, so it runs on a thread of
    // its own. Tests give one that answers when they say.
    using HostLookup = std::function<LookupResult(const std::string &name)>;

    EventLoopSender(SendMachine::TargetSource targets, SendStatusView &view,
        HostLookup hostLookup = lookUpIpv4Address, QObject *parent = nullptr);
    ~EventLoopSender() override;

    // The packet's id for withdraw(); 0 when it was dropped at once.
    ConnectionId sendPacket(std::string packet);
    // Takes back a packet not connected yet (SendMachine::withdraw): its
    // lookup is abandoned or its socket closed at once.
    bool withdraw(ConnectionId id);
    // Drops held packets; nothing starts after this.
    void close();
    // Off: the connections of packets sent from now on close at once,
    // their answers unread.
    void setReadsAnswers(bool reads) { m_machine.setReadsAnswers(reads); }

    bool isBusy() const { return m_machine.isBusy(); }
    std::size_t heldCount() const { return m_machine.heldCount(); }
    std::size_t readerCount() const { return m_machine.readerCount(); }

Q_SIGNALS:
    // A packet's attempt is over: sent, or not.
    void packetDone(bool sent);

private:
    enum class State { LookingUpService, LookingUpHost, Connecting, Connected, Watched };
    struct Connection {
        ConnectionId id = 0;
        State state = State::LookingUpHost;
        int fd = -1; // the socket, or while looking up the lookup's answer
        std::string host; // while looking the service up
        std::uint16_t port = 0; // while looking the host up
        QSocketNotifier *notifier = nullptr; // while watched; one of this object's children
        bool lineSent = false; // by the connect, before the machine asked
    };

    void drain();
    void execute(const SendStep &step);
    void report(const SendStep &step);
    void lookUp(ConnectionId id, const std::string &host, const std::string &port);
    void startLookup(Connection connection, LookupJob job);
    void connectTo(const SendDo::Connect &connect);
    void sendLine(const SendDo::SendLine &line);
    void shutdownWrite(ConnectionId id);
    void watchAnswer(ConnectionId id);
    void closeConnection(const SendDo::Close &close);
    void onActivated(int fd);
    void onLookedUp(ConnectionId id);
    void onConnectReady(ConnectionId id, int socketError, bool lineSent = false);
    void readAnswer(ConnectionId id);
    void onWake();
    void scheduleWake();
    void watch(Connection &connection, bool readable);
    void unwatch(Connection &connection);
    Connection *find(ConnectionId id);

    SendStatusView &m_view;
    HostLookup m_hostLookup;
    SendMachine m_machine;
    std::vector<Connection> m_connections;
    // Notifiers are kept for the next sockets rather than made and deleted
    // for each: on loopback that costs as much as the connect itself.
    std::vector<QSocketNotifier *> m_spareNotifiers;
    QTimer m_wake;
    std::optional<SendTime> m_wakeAt; // what m_wake was last set for
};
