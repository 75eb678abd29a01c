/*
 * Maps the six dialog values to settings keys and back, and checks the TV's host and port before
 * they are stored. One table of section, key and member pointer drives reading, writing and the
 * edited-only list, so each of them walks the keys in the same order. checkOptions() is what "Ok"
 * checks against; it takes the service lookup as a parameter, so the dialog can hand in a port it
 * already looked up off the GUI thread.
 */
#include "options_values.h"

#include "port_text.h"
#include "settings_schema.h"

using namespace Qt::StringLiterals;
using namespace SettingsSchema;

namespace {

struct Key {
    std::string_view section;
    std::string_view name;
    // Which member of OptionsValues holds this key's text; used through .* so that a single loop
    // serves all six keys.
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
    return {QString::fromUtf8(DefaultTvHost), QString::fromUtf8(DefaultTvPort),
        QString::fromUtf8(DefaultTvModel), u"192.168.1.34"_s, {}, {}};
}

std::optional<OptionsProblem> checkOptions(const OptionsValues &values, const ServiceLookup &lookUp)
{
    using Field = OptionsProblem::Field;
    if (values.tvHost.trimmed().isEmpty())
        return OptionsProblem {Field::TvHost, u"Enter the TV's host name or address."_s};
    const QString port = values.tvPort.trimmed();
    const std::string portText = port.toStdString();
    const PortText read = readPortText(portText);
    switch (read.kind) {
    case PortText::Kind::Number:
        return std::nullopt;
    case PortText::Kind::ServiceName:
        // The lookup's answer alone decides here: a name it does not know falls through to the
        // general port message at the end.
        if (lookUp(portText))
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
    for (const Key &key : Keys) {
        // One key per call: [0] is that key's optional text, absent when the file does not store
        // it, in which case the proposed value stays.
        if (const auto stored = settings.readStoredStrings(key.section, {std::string(key.name)})[0])
            values.*key.value = QString::fromStdString(*stored);
    }
    return values;
}

SettingsEntry entry(const Key &key, const OptionsValues &values)
{
    return {std::string(key.section), std::string(key.name), (values.*key.value).toStdString()};
}

std::vector<SettingsEntry> settingsEntries(const OptionsValues &values)
{
    std::vector<SettingsEntry> entries;
    for (const Key &key : Keys)
        entries.push_back(entry(key, values));
    return entries;
}

std::vector<SettingsEntry> editedEntries(const OptionsValues &shown, const OptionsValues &now)
{
    std::vector<SettingsEntry> entries;
    for (const Key &key : Keys) {
        // Each key is compared as text; the entries come out in Keys order, and the result is
        // empty when nothing was edited.
        if (shown.*key.value != now.*key.value)
            entries.push_back(entry(key, now));
    }
    return entries;
}

bool storesPcAddress(const SettingsFile &settings)
{
    return settings.contains(PcSection, PcAddressKey);
}
