#include "send_target.h"

#include "settings_file.h"

using namespace Qt::StringLiterals;

namespace {
const QString TvSection = u"Samsung_TV"_s;
const QString PcSection = u"Remote_PC"_s;
// More digits than an int holds without overflow are out of any range here.
constexpr qsizetype MaxDigits = 9;
} // namespace

std::optional<int> parseMilliseconds(const QString &text, int minimum, int maximum)
{
    if (text.isEmpty() || text.size() > MaxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') // also refuses signs, blanks and other scripts' digits
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<int> parseConnectTimeout(const QString &text)
{
    return parseMilliseconds(text, MinConnectTimeoutMs, MaxConnectTimeoutMs);
}

SettingsTargetSource::SettingsTargetSource(const SettingsFile &settings, TargetOverrides overrides)
    : m_settings(settings)
    , m_overrides(std::move(overrides))
{
}

SendTarget SettingsTargetSource::currentTarget() const
{
    // One look at the file for the three keys: this runs before every packet.
    static const QList<SettingsFile::KeyDefault> keys {{u"RemoteHost"_s, u"192.168.1.33"_s},
        {u"RemotePort"_s, u"55000"_s}, {u"ConnectTimeout"_s, {}}};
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
    return {settings.readString(PcSection, u"RemoteHost"_s, {}).toLocal8Bit(),
        settings.readString(PcSection, u"RemoteMac"_s, {}).toLocal8Bit()};
}
