#pragma once

#include "found_tv.h"

#include <QList>
#include <QObject>
#include <QString>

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
