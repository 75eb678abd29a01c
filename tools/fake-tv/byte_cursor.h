#pragma once

#include <QByteArrayView>
#include <QString>

#include <utility>

namespace faketv {

// A read position inside a window of the connection's data. Offsets stay
// absolute (counted from the connection's first byte), so a fault found deep
// inside a payload is still reported where a hex dump would show it.
class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(QByteArrayView data, qsizetype begin, qsizetype end, QString name)
        : m_data(data)
        , m_pos(begin)
        , m_end(end)
        , m_name(std::move(name))
    {
    }

    qsizetype offset() const { return m_pos; }
    qsizetype remaining() const { return m_end - m_pos; }
    QByteArrayView rest() const { return m_data.sliced(m_pos, remaining()); }
    // "data" or "payload": what this window is, for reasons.
    const QString &name() const { return m_name; }

    quint8 takeByte() { return static_cast<quint8>(m_data[m_pos++]); }
    QByteArrayView take(qsizetype n)
    {
        const QByteArrayView part = m_data.sliced(m_pos, n);
        m_pos += n;
        return part;
    }
    // The next n bytes as a window of their own; this cursor moves past them.
    ByteCursor split(qsizetype n, const QString &name)
    {
        ByteCursor part(m_data, m_pos, m_pos + n, name);
        m_pos += n;
        return part;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    QString m_name;
};

} // namespace faketv
