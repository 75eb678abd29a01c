#include "options_values.h"

#include "address_lookup.h"

using namespace Qt::StringLiterals;

namespace {

const QString TvSection = u"Samsung_TV"_s;
const QString PcSection = u"Remote_PC"_s;

struct Key {
    const QString &section;
    QString name;
    QString OptionsValues::*value;
};

// In the order a first run writes them.
const Key Keys[] = {
    {TvSection, u"RemoteHost"_s, &OptionsValues::tvHost},
    {TvSection, u"RemotePort"_s, &OptionsValues::tvPort},
    {TvSection, u"Model"_s, &OptionsValues::tvModel},
    {PcSection, u"RemoteHost"_s, &OptionsValues::pcAddress},
    {PcSection, u"RemoteMac"_s, &OptionsValues::pcMac},
    {PcSection, u"RemoteName"_s, &OptionsValues::pcName},
};

} // namespace

OptionsValues OptionsValues::presets()
{
    return {u"192.168.1.33"_s, u"55000"_s, u"D5500"_s, u"192.168.1.34"_s, {}, {}};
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

bool storesPcAddress(const SettingsFile &settings)
{
    return settings.contains(PcSection, u"RemoteHost"_s);
}
