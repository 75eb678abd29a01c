#pragma once

// Stand-ins for the sender's parts, so its rules can be driven step by step
// without a network: the client and the timer do only what a test says.

#include "address_lookup.h"
#include "answer_channel.h"
#include "attempt_timer.h"
#include "send_status.h"
#include "send_target.h"
#include "tcp_client.h"
#include "tv_answer_printing.h"

#include <QByteArrayList>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

// How a connection was reported: standing (errorCode 0) or failed.
struct ShownConnection {
    QString host;
    int errorCode = 0;
    friend bool operator==(const ShownConnection &, const ShownConnection &) = default;
};

inline void PrintTo(const ShownConnection &c, std::ostream *out)
{
    *out << '{' << c.host.toStdString() << ", " << c.errorCode << '}';
}

inline void PrintTo(const SendActivity &a, std::ostream *out)
{
    *out << "{sending " << a.sending << ", held " << a.held << ", not sent " << a.notSent << '}';
}

// Records every state the sender reports, in order.
class RecordingView final : public SendStatusView {
public:
    QList<SendTarget> targets; // where each attempt went
    QList<bool> outcomes; // sent or not
    QList<ShownConnection> connections;
    QList<SendActivity> activities;
    QStringList portErrors; // the port texts
    QList<TvAnswer> answers;

    void showTarget(const SendTarget &target) override { targets << target; }
    void showOutcome(bool sent) override { outcomes << sent; }
    void showConnection(const QString &host, int errorCode) override
    {
        connections << ShownConnection {host, errorCode};
    }
    void showActivity(const SendActivity &activity) override { activities << activity; }
    void showPortError(const QString &portText) override { portErrors << portText; }
    void showTvAnswer(TvAnswer answer) override { answers << answer; }

    // Connection failures reported; the window rings for each.
    qsizetype failures() const
    {
        return std::count_if(connections.begin(), connections.end(),
            [](const ShownConnection &c) { return c.errorCode != 0; });
    }
};

// The TV's end of a handed-over connection: the test sends its answer, or
// closes it, and sees whether the reader closed its own end.
struct FakeAnswerLine {
    QByteArray unread;
    bool tvClosed = false;
    bool readerClosed = false; // the channel was destroyed
    std::function<void()> onReadable;

    // As the event loop would: the reader hears of it at once.
    void send(const QByteArray &bytes)
    {
        unread += bytes;
        notify();
    }
    void close()
    {
        tvClosed = true;
        notify();
    }
    void notify()
    {
        const std::function<void()> handler = onReadable; // it may replace itself
        if (handler)
            handler();
    }
};

class FakeAnswerChannel final : public AnswerChannel {
public:
    explicit FakeAnswerChannel(std::shared_ptr<FakeAnswerLine> line)
        : m_line(std::move(line))
    {
    }
    ~FakeAnswerChannel() override
    {
        m_line->onReadable = nullptr;
        m_line->readerClosed = true;
    }
    void setReadableHandler(std::function<void()> onReadable) override
    {
        m_line->onReadable = std::move(onReadable);
    }
    qint64 read(char *data, qint64 maxSize) override
    {
        if (m_line->unread.isEmpty())
            return m_line->tvClosed ? 0 : -1;
        const qint64 count = std::min<qint64>(maxSize, m_line->unread.size());
        std::copy_n(m_line->unread.constData(), count, data);
        m_line->unread.remove(0, count);
        return count;
    }

private:
    std::shared_ptr<FakeAnswerLine> m_line;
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
    // The connections handed over for their answers, in order; none when
    // false (the client then closes each connection itself).
    bool handsOver = false;
    QList<std::shared_ptr<FakeAnswerLine>> answerLines;

    void setEvents(TcpClientEvents *e) override { events = e; }
    void setRemoteHost(const QString &h) override { host = h; }
    void setRemotePort(const QString &p) override { port = p; }
    void connectToHost() override
    {
        if (!lookUpPort(port.toStdString()))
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
    std::unique_ptr<AnswerChannel> handOverConnection() override
    {
        if (!connected || !handsOver)
            return nullptr;
        connected = false;
        answerLines << std::make_shared<FakeAnswerLine>();
        return std::make_unique<FakeAnswerChannel>(answerLines.back());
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

// Makes fake timers and keeps them for the test, in the order made.
class FakeTimers {
public:
    QList<FakeTimer *> made;

    std::function<std::unique_ptr<AttemptTimer>()> factory()
    {
        return [this] {
            auto timer = std::make_unique<FakeTimer>();
            made << timer.get();
            return timer;
        };
    }
};

class FakeTargets final : public SendTargetSource {
public:
    SendTarget target {"tv.example", "55000", 1500};
    SendTarget currentTarget() const override { return target; }
};
