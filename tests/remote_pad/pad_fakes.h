#pragma once

#include "hand_clock.h"
#include "key_sink.h"

#include <QList>

// Records what the pad sends and takes back; packets are numbered from 1
// in the order sent. `sending` stands for a packet still connecting or
// waiting.
class RecordingSink final : public KeySink {
public:
    PacketId sendKey(const QByteArray &keyCode) override
    {
        sent.append(keyCode);
        return PacketId(sent.size());
    }
    void withdraw(PacketId id) override { withdrawn.append(id); }
    bool isSending() const override { return sending; }

    QList<QByteArray> sent;
    QList<PacketId> withdrawn;
    bool sending = false;
};
