#pragma once

#include "frames.h"

#include <QString>

#include <optional>

class SettingsFile;

// How long one connection attempt (name lookup included) may take before it
// is given up, in milliseconds.
inline constexpr int DefaultConnectTimeoutMs = 3000;
inline constexpr int MinConnectTimeoutMs = 100;
inline constexpr int MaxConnectTimeoutMs = 60000;

// Where the next packet goes, and how long its connection attempt may take.
struct SendTarget {
    QString host;
    QString port;
    int connectTimeoutMs = DefaultConnectTimeoutMs;
};

// A whole number (ASCII digits only) from minimum to maximum; nothing for
// any other text.
std::optional<int> parseMilliseconds(const QString &text, int minimum, int maximum);
// A whole number of milliseconds from MinConnectTimeoutMs to
// MaxConnectTimeoutMs; nothing for any other text.
std::optional<int> parseConnectTimeout(const QString &text);

// Asked anew for every packet, so an edit of the settings file takes effect
// at the next send.
class SendTargetSource {
public:
    virtual SendTarget currentTarget() const = 0;

protected:
    ~SendTargetSource() = default;
};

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
