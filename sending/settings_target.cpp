#include "settings_target.h"

#include "settings_file.h"
#include "settings_schema.h"

#include <QDir>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace SettingsSchema;

SettingsTargetSource::SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides)
    : m_settings(settings)
    , m_overrides(std::move(overrides))
{
    currentTarget();
}

SendTarget SettingsTargetSource::currentTarget() const
{
    // One look at the file for the three keys: this runs before every packet.
    static const QStringList keys {TvHostKey, TvPortKey, ConnectTimeoutKey};
    const QList<std::optional<QString>> stored = m_settings.readStoredStrings(TvSection, keys);
    const SendTarget read {stored[0].value_or(DefaultTvHost), stored[1].value_or(DefaultTvPort),
        parseConnectTimeout(stored[2].value_or(QString())).value_or(DefaultConnectTimeoutMs)};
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

QString SettingsTargetSource::whyNoHost() const
{
    if (const auto problem = m_settings.readProblem())
        return *problem;
    const QString path = QDir::toNativeSeparators(m_settings.path());
    if (!m_settings.exists())
        return u"Unable to read %1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(ENOENT)));
    return u"Unable to read %1: %2 is missing in [%3]"_s.arg(path, TvHostKey, TvSection);
}

PcIdentity readPcIdentity(const SettingsFile &settings)
{
    return {settings.readString(PcSection, PcAddressKey, {}).toLocal8Bit().toStdString(),
        settings.readString(PcSection, PcMacKey, {}).toLocal8Bit().toStdString()};
}
