/*
 * Reads the TV target from the settings file on every call, and keeps the last values read if the
 * host later vanishes. currentTarget() updates two mutable caches: m_lastRead holds the file's
 * values from the last read that had a host, and m_kept holds the fallback and its reason.
 * Overrides apply after either choice, so they win over both.
 */
#include "settings_target.h"

#include "settings_file.h"
#include "settings_schema.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using namespace SettingsSchema;

SettingsTargetSource::SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides)
    : m_settings(settings)
    , m_overrides(std::move(overrides))
{
    // The result is dropped. The read only sets m_lastRead, so a file that already names a host is
    // kept from the first send.
    currentTarget();
}

SendTarget SettingsTargetSource::currentTarget() const
{
    // One look at the file for the three keys: this runs before every packet.
    static const std::vector<std::string> keys {
        std::string(TvHostKey), std::string(TvPortKey), std::string(ConnectTimeoutKey)};
    const std::vector<std::optional<std::string>> stored
        = m_settings.readStoredStrings(TvSection, keys);
    const auto text = [&](std::size_t i, std::string_view fallback) {
        return stored[i].value_or(std::string(fallback));
    };
    const SendTarget read {text(0, DefaultTvHost), text(1, DefaultTvPort),
        parseConnectTimeout(text(2, {})).value_or(DefaultConnectTimeoutMs)};
    // Only the host decides. A read with a host but no port still replaces m_lastRead, with the
    // default port.
    if (stored[0]) {
        m_lastRead = read;
        m_kept.reset();
    } else if (m_lastRead) {
        m_kept = KeptTarget {whyNoHost(), withOverrides(*m_lastRead)};
        return m_kept->target;
    }
    return withOverrides(read);
}

SendTarget SettingsTargetSource::withOverrides(SendTarget target) const
{
    target.host = m_overrides.host.value_or(target.host);
    target.port = m_overrides.port.value_or(target.port);
    target.connectTimeoutMs = m_overrides.connectTimeoutMs.value_or(target.connectTimeoutMs);
    return target;
}

std::string SettingsTargetSource::whyNoHost() const
{
    // A problem the file reports comes before the missing-file and missing-key messages.
    if (const auto problem = m_settings.readProblem())
        return *problem;
    const std::string &path = m_settings.path();
    if (!m_settings.exists())
        return "Unable to read " + path + ": " + std::strerror(ENOENT);
    return "Unable to read " + path + ": " + std::string(TvHostKey) + " is missing in ["
        + std::string(TvSection) + "]";
}

PcIdentity readPcIdentity(const SettingsFile &settings)
{
    return {settings.readString(PcSection, PcAddressKey, {}),
        settings.readString(PcSection, PcMacKey, {})};
}
