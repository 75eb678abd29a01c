#pragma once

#include "send_steps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs a sending machine with real sockets and poll(): the loop of
// telequill-send. Sockets are non-blocking; a host name is looked up on a
// thread of its own, so the connect timeout bounds the lookup too, and a
// lookup that hangs never delays the exit (its thread is left behind). A
// service name as the port is looked up at once: a command-line run may
// wait for the services database.
class SendPollLoop {
public:
    explicit SendPollLoop(SendEvents &machine);
    ~SendPollLoop();
    SendPollLoop(const SendPollLoop &) = delete;
    SendPollLoop &operator=(const SendPollLoop &) = delete;

    // Does what the machine asks and tells it what happened until `done`
    // holds, or until nothing is left to wait for.
    void run(const std::function<bool()> &done);

private:
    enum class State { LookingUp, Connecting, Connected, Watched };
    struct Connection {
        ConnectionId id = 0;
        State state = State::LookingUp;
        int fd = -1; // the socket, or while looking up the lookup's answer
        std::uint16_t port = 0; // while looking up
        bool lineSent = false; // by the connect, before the machine asked
    };

    void drain();
    void execute(const SendStep &step);
    void lookUp(const SendDo::LookUp &lookUp);
    void startNameLookup(ConnectionId id, const std::string &host, std::uint16_t port);
    void connect(const SendDo::Connect &connect);
    void sendLine(const SendDo::SendLine &line);
    void shutdownWrite(ConnectionId id);
    void close(const SendDo::Close &close);
    // False when nothing is left to wait for.
    bool wait();
    void onReady(ConnectionId id);
    void onLookedUp(ConnectionId id);
    void onConnectReady(ConnectionId id, int socketError, bool lineSent = false);
    void readAnswer(ConnectionId id, int fd);
    Connection *find(ConnectionId id);

    SendEvents &m_machine;
    std::vector<Connection> m_connections;
};
