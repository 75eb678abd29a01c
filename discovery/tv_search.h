#pragma once

#include <QList>
#include <QObject>
#include <QString>

// A TV found on the PC's own networks: it answered on its remote-control
// port. name and model are empty when the TV did not tell them.
struct FoundTv {
    QString address; // IPv4 dotted quad
    quint16 port = 0;
    QString name;
    QString model;
    // The PC's own IPv4 address on the way to the TV: the source address the
    // kernel picks for this destination.
    QString localAddress;
    friend bool operator==(const FoundTv &, const FoundTv &) = default;
};

// One search for TVs, started and ended from the GUI thread; it never blocks
// the caller. Results arrive as signals from the event loop.
class TvSearch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~TvSearch() override = default;

    // Starts a search for TVs answering on `port`; a search still running is
    // cancelled first. timeoutMs bounds the whole search (0: the default).
    virtual void start(quint16 port, int timeoutMs = 0) = 0;
    // Ends the search at once: no signal follows, nothing keeps running.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    // Each TV once, as soon as it is known to answer on the port.
    void tvFound(const FoundTv &tv);
    // The search ended by itself (not after cancel()); all TVs found, sorted
    // by address.
    void finished(const QList<FoundTv> &tvs);
};
