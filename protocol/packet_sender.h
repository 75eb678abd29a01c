#pragma once

#include "answer_readers.h"
#include "attempt_timer.h"
#include "send_status.h"
#include "send_target.h"
#include "tcp_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

// How one packet's send ended.
struct PacketResult {
    bool sent = false;
    QString host; // as the settings gave it, not the resolved address
    int errorCode = 0; // the attempt's first error (errno), 0 when none
};

// Delivers packets to the TV, one short connection each, strictly one at a
// time. A packet asked for while an attempt is under way is held and sent
// after it, in order, from the event loop, if the attempt succeeded; when an
// attempt fails, the packets held behind it are dropped, because they were
// meant for a TV that did not answer. Every attempt ends within the target's
// connect timeout. Once a packet is sent, its connection goes on to the
// answer readers, and the next packet's attempt may start at once.
class PacketSender final : public QObject, private TcpClientEvents {
    Q_OBJECT

public:
    // Clicks a user can make while one attempt waits; more are not worth
    // sending late, so they are dropped at once.
    static constexpr qsizetype MaxHeld = 64;

    PacketSender(TcpClient &client, AttemptTimer &timer, const SendTargetSource &targets,
        SendStatusView &view, AnswerReaders::TimerFactory answerTimers = {},
        QObject *parent = nullptr);
    ~PacketSender() override;

    // Throws PortConversionError when it starts at once and the port text is
    // bad; the outcome and connection are not reported then.
    void sendPacket(const QByteArray &packet);
    // Drops held packets; nothing starts after this.
    void close();

    // Off: the connections of packets sent from now on close at once,
    // their answers unread.
    void setReadsAnswers(bool reads) { m_readsAnswers = reads; }
    AnswerReaders &answerReaders() { return m_readers; }

    bool isBusy() const { return m_attempt.has_value(); }
    qsizetype heldCount() const { return static_cast<qsizetype>(m_held.size()); }

Q_SIGNALS:
    // A packet asked for from here is held and sent from the event loop.
    void packetDone(const PacketResult &result);

private:
    struct Attempt {
        QByteArray packet;
        QString host;
        int firstError = 0;
    };

    void start(const QByteArray &packet);
    void hold(const QByteArray &packet);
    void finish(bool sent);
    void onTimeout();
    void dropHeld();
    void showActivity();
    void scheduleNextHeld();
    void startNextHeld();
    void onConnected() override;
    void onError(int socketError) override;
    void onConnectDone(bool connected) override;
    void onPortNotFound(const QString &portText) override;

    TcpClient &m_client;
    AttemptTimer &m_timer;
    const SendTargetSource &m_targets;
    SendStatusView &m_view;
    std::optional<Attempt> m_attempt;
    std::deque<QByteArray> m_held;
    qsizetype m_notSent = 0; // since the sender was last idle
    SendActivity m_shownActivity;
    QTimer m_startNext;
    AnswerReaders m_readers;
    bool m_readsAnswers = true;
    bool m_closed = false;
};
