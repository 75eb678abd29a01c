#pragma once

#include "frames.h"
#include "send_target.h"

#include <QString>

#include <optional>

class SettingsFile;

// Values given for one run that take the place of the settings file's.
struct TargetOverrides {
    std::optional<QString> host;
    std::optional<QString> port;
    std::optional<int> connectTimeoutMs;
};

// The target as the settings file says now: [Samsung_TV] RemoteHost,
// RemotePort and ConnectTimeout, each with its default when missing; a
// timeout that is not valid counts as missing, so a hand-edited file never
// stops a send.
class SettingsTargetSource final : public SendTargetSource {
public:
    explicit SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides = {});

    SendTarget currentTarget() const override;

private:
    const SettingsFile &m_settings;
    TargetOverrides m_overrides;
};

// How this PC presents itself to the TV: [Remote_PC] RemoteHost and
// RemoteMac, empty when missing.
PcIdentity readPcIdentity(const SettingsFile &settings);
