#include "fake_tv_server.h"

#include "escaping.h"
#include "packet_decoder.h"
#include "report_line.h"

#include <QIODevice>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace faketv {

FakeTvServer::FakeTvServer(QIODevice &out, QObject *parent)
    : QObject(parent)
    , m_out(out)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(ConnectionTimeoutMs);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeTvServer::takeNext);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        finish("error: connection still open after " + QByteArray::number(ConnectionTimeoutMs)
            + " ms (" + QByteArray::number(m_received.size()) + " bytes received)");
    });
}

void FakeTvServer::setAnswers(AnswerMode mode, int questionDelayMs)
{
    m_answerMode = mode;
    m_questionDelayMs = questionDelayMs;
}

bool FakeTvServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void FakeTvServer::takeNext()
{
    if (m_current || !m_server.hasPendingConnections())
        return;
    m_current = m_server.nextPendingConnection();
    m_received.clear();
    m_answeredCurrent = false;
    connect(m_current, &QTcpSocket::readyRead, this, &FakeTvServer::readCurrent);
    connect(m_current, &QTcpSocket::disconnected, this, &FakeTvServer::readCurrent);
    connect(m_current, &QTcpSocket::errorOccurred, this, &FakeTvServer::readCurrent);
    m_deadline.start();
    // The peer may have sent everything and closed while the socket waited
    // in the queue; then no further signal would come.
    readCurrent();
}

// Collects what arrived; once the peer has closed, the connection is judged.
void FakeTvServer::readCurrent()
{
    if (!m_current)
        return;
    m_received += m_current->readAll();
    if (!m_answeredCurrent && !m_received.isEmpty())
        answerCurrent();
    if (m_received.size() > MaxConnectionBytes) {
        finish("error: connection sent more than " + QByteArray::number(MaxConnectionBytes)
            + " bytes");
        return;
    }
    const auto error = m_current->error();
    if (error != QAbstractSocket::UnknownSocketError
        && error != QAbstractSocket::RemoteHostClosedError) {
        finish("error: connection failed after " + QByteArray::number(m_received.size())
            + " bytes: " + escapeNonPrintable(m_current->errorString().toUtf8()));
        return;
    }
    if (m_current->state() == QAbstractSocket::UnconnectedState)
        finish(reportLine(decodeConnection(m_received)));
}

// The socket object closes its descriptor when the PC closes its sending
// side, so a later answer goes out through a duplicate that keeps the
// connection open meanwhile.
void FakeTvServer::answerCurrent()
{
    m_answeredCurrent = true;
    const AnswerPlan plan = answerPlan(m_answerMode, m_questionAnswered);
    if (m_current->state() != QAbstractSocket::ConnectedState)
        return; // the PC closed before the connection's turn came
    if (!plan.now.isEmpty()) {
        m_current->write(plan.now);
        m_current->flush();
    }
    if (plan.later.isEmpty())
        return;
    const int fd = ::dup(static_cast<int>(m_current->socketDescriptor()));
    if (fd < 0)
        return;
    QTimer::singleShot(m_questionDelayMs, this, [this, fd, later = plan.later] {
        m_questionAnswered = true;
        // The PC may have given up on the answer: no SIGPIPE then.
        ::send(fd, later.constData(), static_cast<size_t>(later.size()), MSG_NOSIGNAL);
        ::close(fd);
    });
}

void FakeTvServer::finish(const QByteArray &line)
{
    m_deadline.stop();
    writeLine(line);
    m_current->disconnect(this);
    m_current->abort();
    m_current->deleteLater();
    m_current = nullptr;
    m_received.clear();
    takeNext();
}

void FakeTvServer::writeLine(const QByteArray &line)
{
    m_out.write(line + '\n');
}

} // namespace faketv
