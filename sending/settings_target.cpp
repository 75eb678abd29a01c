#include "settings_target.h"

#include "settings_file.h"
#include "settings_schema.h"

using namespace SettingsSchema;

SettingsTargetSource::SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides)
    : m_settings(settings)
    , m_overrides(std::move(overrides))
{
}

SendTarget SettingsTargetSource::currentTarget() const
{
    // One look at the file for the three keys: this runs before every packet.
    static const QList<SettingsFile::KeyDefault> keys {
        {TvHostKey, DefaultTvHost}, {TvPortKey, DefaultTvPort}, {ConnectTimeoutKey, {}}};
    const QStringList stored = m_settings.readStrings(TvSection, keys);
    SendTarget target;
    target.host = m_overrides.host.value_or(stored[0]);
    target.port = m_overrides.port.value_or(stored[1]);
    target.connectTimeoutMs = m_overrides.connectTimeoutMs.value_or(
        parseConnectTimeout(stored[2]).value_or(DefaultConnectTimeoutMs));
    return target;
}

PcIdentity readPcIdentity(const SettingsFile &settings)
{
    return {settings.readString(PcSection, PcAddressKey, {}).toLocal8Bit(),
        settings.readString(PcSection, PcMacKey, {}).toLocal8Bit()};
}
