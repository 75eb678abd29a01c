#include "options_values.h"

#include "address_lookup.h"
#include "settings_schema.h"

using namespace Qt::StringLiterals;
using namespace SettingsSchema;

namespace {

struct Key {
    const QString &section;
    QString name;
    QString OptionsValues::*value;
};

// In the order a first run writes them.
const Key Keys[] = {
    {TvSection, TvHostKey, &OptionsValues::tvHost},
    {TvSection, TvPortKey, &OptionsValues::tvPort},
    {TvSection, TvModelKey, &OptionsValues::tvModel},
    {PcSection, PcAddressKey, &OptionsValues::pcAddress},
    {PcSection, PcMacKey, &OptionsValues::pcMac},
    {PcSection, PcNameKey, &OptionsValues::pcName},
};

} // namespace

OptionsValues OptionsValues::presets()
{
    return {DefaultTvHost, DefaultTvPort, DefaultTvModel, u"192.168.1.34"_s, {}, {}};
}

std::optional<OptionsProblem> checkOptions(const OptionsValues &values)
{
    using Field = OptionsProblem::Field;
    if (values.tvHost.trimmed().isEmpty())
        return OptionsProblem {Field::TvHost, u"Enter the TV's host name or address."_s};
    const QString port = values.tvPort.trimmed();
    // The sender takes an empty port for 0, where no TV listens.
    if (port.isEmpty())
        return OptionsProblem {Field::TvPort, u"Enter the TV's port."_s};
    if (!lookUpPort(port)) // the sender's own rule: only it knows service names
        return OptionsProblem {Field::TvPort, u"Port: a number 0 to 65535 or a service name."_s};
    return std::nullopt;
}

OptionsValues storedOptions(const SettingsFile &settings, const OptionsValues &proposed)
{
    OptionsValues values = proposed;
    for (const Key &key : Keys)
        values.*key.value = settings.readString(key.section, key.name, proposed.*key.value);
    return values;
}

QList<SettingsEntry> settingsEntries(const OptionsValues &values)
{
    QList<SettingsEntry> entries;
    for (const Key &key : Keys)
        entries.append({key.section, key.name, values.*key.value});
    return entries;
}

QList<SettingsEntry> editedEntries(const OptionsValues &shown, const OptionsValues &now)
{
    QList<SettingsEntry> entries;
    for (const Key &key : Keys) {
        if (shown.*key.value != now.*key.value)
            entries.append({key.section, key.name, now.*key.value});
    }
    return entries;
}

bool storesPcAddress(const SettingsFile &settings)
{
    return settings.contains(PcSection, PcAddressKey);
}
