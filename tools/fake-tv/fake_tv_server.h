#pragma once

#include "tv_answers.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class QIODevice;
class QTcpSocket;

namespace faketv {

// Serves connections one after another: answers each as its answer mode
// says once bytes arrive, reads it until the peer closes, decodes what
// arrived and writes one report line to `out`. A peer that sends
// too much or never closes gets an error line, so one bad client cannot stall
// the next. Connections that arrive meanwhile wait in the server's queue, so
// lines come out in the order the connections were accepted.
class FakeTvServer : public QObject {
    Q_OBJECT
public:
    // Bounds for one connection. A packet is a few hundred bytes.
    static constexpr qsizetype MaxConnectionBytes = 64 * 1024;
    static constexpr int ConnectionTimeoutMs = 5000;

    explicit FakeTvServer(QIODevice &out, QObject *parent = nullptr);

    // How each connection is answered, and how long the user on the TV
    // takes to answer its question.
    void setAnswers(AnswerMode mode, int questionDelayMs);
    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    QHostAddress address() const { return m_server.serverAddress(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    void takeNext();
    void readCurrent();
    void answerCurrent();
    void finish(const QByteArray &line);
    void writeLine(const QByteArray &line);

    QIODevice &m_out;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_current;
    QByteArray m_received;
    QTimer m_deadline;
    AnswerMode m_answerMode = AnswerMode::Silent;
    int m_questionDelayMs = 0;
    bool m_answeredCurrent = false;
    bool m_questionAnswered = false;
};

} // namespace faketv
