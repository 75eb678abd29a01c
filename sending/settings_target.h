#pragma once

#include "frames.h"
#include "send_target.h"

#include <optional>
#include <string>

class SettingsFile;

// Values given for one run that take the place of the settings file's.
struct TargetOverrides {
    std::optional<std::string> host;
    std::optional<std::string> port;
    std::optional<int> connectTimeoutMs;
};

// The target that a read without a TV host left in use, and why.
struct KeptTarget {
    std::string problem; // "Unable to read <path>: <reason>"
    SendTarget target; // what is used: the values last read
};

// The target as the settings file says now: [Samsung_TV] RemoteHost,
// RemotePort and ConnectTimeout, each with its default when missing; a
// timeout that is not valid counts as missing, so a hand-edited file never
// stops a send.
//
// Once the file has given a TV host in this run, a read that finds none (the
// file gone, emptied by an editor about to write it, unreadable, or the key
// removed) keeps the host, port and timeout last read: the built-in host is
// a TV the user never chose. It is used only while no host was read at all
// (a first run, or one cancelled). The file is first read on construction,
// so a run that started on a host keeps it from its very first send.
class SettingsTargetSource final : public SendTargetSource {
public:
    explicit SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides = {});

    SendTarget currentTarget() const override;
    // Set while the last currentTarget() used the values of an earlier read.
    const std::optional<KeptTarget> &keptTarget() const { return m_kept; }

private:
    SendTarget withOverrides(SendTarget target) const;
    std::string whyNoHost() const;

    const SettingsFile &m_settings;
    TargetOverrides m_overrides;
    mutable std::optional<SendTarget> m_lastRead; // the file's own values
    mutable std::optional<KeptTarget> m_kept;
};

// How this PC presents itself to the TV: [Remote_PC] RemoteHost and
// RemoteMac, empty when missing.
PcIdentity readPcIdentity(const SettingsFile &settings);
