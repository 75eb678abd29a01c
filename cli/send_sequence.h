#pragma once

#include "packet_sender.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Sends packets one after another, each once the one before it was sent,
// with an optional pause between two (never shorter than asked: a menu walk
// on the TV may need all of it); stops at the first that fails.
class SendSequence final : public QObject {
    Q_OBJECT

public:
    struct Step {
        QString label; // how an error message names it, e.g. "KEY_MUTE"
        QByteArray packet;
    };
    // One line per failure, e.g. "KEY_MUTE: 192.168.1.33: Connection refused".
    using ErrorSink = std::function<void(const QString &line)>;

    SendSequence(PacketSender &sender, QList<Step> steps, int delayMs, ErrorSink errors,
        QObject *parent = nullptr);

    void start();
    bool isFinished() const { return m_finished; }
    int exitCode() const { return m_exitCode; }

Q_SIGNALS:
    void finished(int exitCode);

private:
    void sendNext();
    bool advance();
    void pause();
    void onPauseOver();
    void onPacketDone(const PacketResult &result);
    void finish(int exitCode);

    PacketSender &m_sender;
    QList<Step> m_steps;
    ErrorSink m_errors;
    qsizetype m_next = 0;
    PacketResult m_result;
    bool m_answered = false;
    bool m_insideSend = false;
    bool m_finished = false;
    int m_exitCode = 0;
    int m_delayMs = 0;
    QElapsedTimer m_sinceSent; // since the last packet was sent, for the pause
    QTimer m_continue; // ends the pause; zero without --delay
};
