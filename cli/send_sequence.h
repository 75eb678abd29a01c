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
// on the TV may need all of it); stops at the first that fails. The TV's
// answer on the first packet's connection is awaited before the second goes:
// a refusal ends the run, and while the TV asks its user the final answer is
// awaited; no answer within AnswerWaitMs lets the rest go. The later
// connections close unread, so a run of many keys is not slowed.
class SendSequence final : public QObject {
    Q_OBJECT

public:
    struct Step {
        QString label; // how an error message names it, e.g. "KEY_MUTE"
        QByteArray packet;
    };
    // One line per failure, e.g. "KEY_MUTE: 192.168.1.33: Connection refused".
    using ErrorSink = std::function<void(const QString &line)>;

    static constexpr int AnswerWaitMs = 300;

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
    bool goOn();
    void pause();
    void onPauseOver();
    void onPacketDone(const PacketResult &result);
    bool awaitAnswer();
    void onAnswered(TvAnswer answer);
    void onAnswerReaderClosed();
    void stopAwaitingAndGoOn();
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
    bool m_awaitingAnswer = false;
    bool m_toldAsking = false;
    QTimer m_continue; // ends the pause; zero without --delay
    QTimer m_answerWait;
};
