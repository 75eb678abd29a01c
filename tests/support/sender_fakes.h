#pragma once

// Stand-ins for the sender's parts, so its rules can be driven step by step
// without a network: the client and the timer do only what a test says.

#include "address_lookup.h"
#include "attempt_timer.h"
#include "send_status.h"
#include "send_target.h"
#include "tcp_client.h"

#include <QByteArrayList>
#include <QStringList>

#include <functional>

// Records every text the sender shows, in order.
class RecordingView final : public SendStatusView {
public:
    QStringList outcome;
    QStringList connection;
    QStringList errorDescriptions; // the connection panel's tooltips
    QStringList activity;
    QStringList errors;
    int beeps = 0;

    void setOutcomeText(const QString &text) override { outcome << text; }
    void setConnectionText(const QString &text, const QString &errorDescription) override
    {
        connection << text;
        errorDescriptions << errorDescription;
    }
    void setActivityText(const QString &text) override { activity << text; }
    void beep() override { ++beeps; }
    void showError(const QString &message) override { errors << message; }
};

// Attempts stay under way until the test ends them with succeed() or fail().
class FakeClient final : public TcpClient {
public:
    TcpClientEvents *events = nullptr;
    QString host;
    QString port;
    QStringList attempts; // host:port of each connectToHost()
    QByteArrayList lines; // what sendLine() was given
    int sendError = 0; // sendLine fails with this when nonzero
    int shutdownError = 0; // disconnecting a connection reports this
    int callbackDepth = 0; // > 0 while the client is calling the sender
    bool startedInsideCallback = false;
    bool connected = false;
    bool succeedAtOnce = false; // like a TV on loopback: connected before connect() returns

    void setEvents(TcpClientEvents *e) override { events = e; }
    void setRemoteHost(const QString &h) override { host = h; }
    void setRemotePort(const QString &p) override { port = p; }
    void connectToHost() override
    {
        if (!lookUpPort(port))
            throw PortConversionError(port);
        startedInsideCallback = startedInsideCallback || callbackDepth > 0;
        attempts << host + u':' + port;
        if (succeedAtOnce)
            succeed();
    }
    qint64 sendLine(const QByteArray &data, QByteArrayView lineEnd) override
    {
        if (sendError != 0) {
            call([&] { events->onError(sendError); });
            return -1;
        }
        lines << data + lineEnd.toByteArray();
        return lines.back().size();
    }
    void disconnectFromHost() override
    {
        if (connected && shutdownError != 0)
            call([&] { events->onError(shutdownError); });
        connected = false;
    }

    void succeed()
    {
        connected = true;
        call([&] {
            events->onConnected();
            events->onConnectDone(true);
        });
    }
    void fail(int socketError)
    {
        call([&] {
            events->onError(socketError);
            events->onConnectDone(false);
        });
    }

private:
    void call(const std::function<void()> &callback)
    {
        ++callbackDepth;
        callback();
        --callbackDepth;
    }
};

// Fires only when the test says so.
class FakeTimer final : public AttemptTimer {
public:
    int startedMs = -1; // the last start()'s interval
    bool running = false;

    void setTimeoutHandler(std::function<void()> handler) override
    {
        m_handler = std::move(handler);
    }
    void start(int milliseconds) override
    {
        startedMs = milliseconds;
        running = true;
    }
    void stop() override { running = false; }
    void fire()
    {
        running = false;
        m_handler();
    }

private:
    std::function<void()> m_handler;
};

class FakeTargets final : public SendTargetSource {
public:
    SendTarget target {QStringLiteral("tv.example"), QStringLiteral("55000"), 1500};
    SendTarget currentTarget() const override { return target; }
};
