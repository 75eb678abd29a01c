#pragma once

#include "attempt_timer.h"
#include "packet_sender.h"
#include "posix_tcp_client.h"
#include "settings_target.h"

class SettingsFile;

// The packet sender wired to its real parts, as both programs use it: the
// POSIX client, a Qt timer, and the settings file (with this run's
// overrides) as the source of every packet's target.
class WiredSender {
public:
    WiredSender(const SettingsFile &settings, SendStatusView &view, TargetOverrides overrides = {},
        PosixTcpClient::ServiceLookup serviceLookup = PosixTcpClient::ServiceLookup::AtOnce);

    PacketSender &sender() { return m_sender; }
    const PacketSender &sender() const { return m_sender; }
    const SettingsTargetSource &targets() const { return m_targets; }

private:
    // Declared before the sender, so they outlive it.
    PosixTcpClient m_client;
    QtAttemptTimer m_timer;
    SettingsTargetSource m_targets;
    PacketSender m_sender;
};
