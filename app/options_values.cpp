/*
 * Maps the six options fields onto their settings keys and back, and checks a TV host and port
 * before they are stored. The Keys table ties each field to its section and key name through a
 * member pointer, so storedOptions, settingsEntries and editedEntries walk the same six entries in
 * the same order. checkOptions does not touch the file and takes the service lookup as a
 * parameter.
 */
#include "options_values.h"

#include "port_text.h"
#include "settings_schema.h"

using namespace Qt::StringLiterals;
using namespace SettingsSchema;

namespace {

struct Key {
    const QString &section;
    QString name;
    // Member pointer into OptionsValues, applied as values.*key.value to read or set that field.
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

std::optional<OptionsProblem> checkOptions(const OptionsValues &values, const ServiceLookup &lookUp)
{
    using Field = OptionsProblem::Field;
    // Only blanks count as empty; the host is not otherwise checked here.
    if (values.tvHost.trimmed().isEmpty())
        return OptionsProblem {Field::TvHost, u"Enter the TV's host name or address."_s};
    const QString port = values.tvPort.trimmed();
    const PortText read = readPortText(port);
    // A number needs no further check; a service name passes only when lookUp finds it, and
    // otherwise breaks out to the general port message at the end.
    switch (read.kind) {
    case PortText::Kind::Number:
        return std::nullopt;
    case PortText::Kind::ServiceName:
        if (lookUp(port))
            return std::nullopt;
        break;
    case PortText::Kind::NoPort:
        // Stored, it would make every click fail: no TV listens on port 0.
        if (port.isEmpty())
            return OptionsProblem {Field::TvPort, u"Enter the TV's port."_s};
        return OptionsProblem {
            Field::TvPort, u"No TV listens on port 0: a number 1 to 65535 or a service name."_s};
    case PortText::Kind::Invalid:
        break;
    }
    return OptionsProblem {Field::TvPort, u"Port: a number 1 to 65535 or a service name."_s};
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
        // Exact text comparison: adding a trailing blank counts as an edit and is written.
        if (shown.*key.value != now.*key.value)
            entries.append({key.section, key.name, now.*key.value});
    }
    return entries;
}

bool storesPcAddress(const SettingsFile &settings)
{
    return settings.contains(PcSection, PcAddressKey);
}
