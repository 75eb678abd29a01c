#pragma once

#include <QObject>

class QSocketNotifier;

namespace faketv {

// Turns SIGTERM and SIGINT into QCoreApplication::quit(), so the event loop
// ends normally and the process exits with code 0. The handler only writes
// one byte to a socket pair; the quit happens on the event loop's side.
class SignalQuit : public QObject {
    Q_OBJECT
public:
    explicit SignalQuit(QObject *parent = nullptr);
    bool install();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace faketv
