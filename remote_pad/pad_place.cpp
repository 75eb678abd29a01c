/*
 * Reads the remote pad's shown flag and position from the settings file's pad section and writes
 * back only the entries that differ. PadPlaceStore keeps the last stored place, so each store call
 * compares against it through padPlaceChanges.
 */
#include "pad_place.h"

#include "settings_schema.h"

#include <QString>

PadPlace readPadPlace(const SettingsFile &settings)
{
    namespace schema = SettingsSchema;
    const auto values = settings.readStoredStrings(schema::PadSection,
        {std::string(schema::PadShownKey), std::string(schema::LeftKey),
            std::string(schema::TopKey)});
    // Shown only when the first value exists and its trimmed text reads as the number 1; "2" or
    // unreadable text count as hidden.
    const bool shown = values.at(0) && QString::fromStdString(*values.at(0)).trimmed().toInt() == 1;
    return {shown, placeFromTexts(values.at(1), values.at(2))};
}

std::vector<SettingsEntry> padPlaceChanges(const PadPlace &stored, const PadPlace &place)
{
    namespace schema = SettingsSchema;
    std::vector<SettingsEntry> entries;
    if (place.shown != stored.shown) {
        entries.push_back({std::string(schema::PadSection), std::string(schema::PadShownKey),
            place.shown ? "1" : "0"});
    }
    for (SettingsEntry &entry : placeChanges(schema::PadSection, stored.position, place.position))
        entries.push_back(std::move(entry));
    return entries;
}

PadPlaceStore::PadPlaceStore(SettingsFile &settings)
    : m_settings(settings)
    , m_stored(readPadPlace(settings))
{
}

void PadPlaceStore::store(const PadPlace &place)
{
    const std::vector<SettingsEntry> changes = padPlaceChanges(m_stored, place);
    if (changes.empty())
        return;
    m_settings.writeStrings(changes);
    // Updated only after writeStrings returns, so a throw leaves the old place; a place without a
    // position keeps the stored one.
    m_stored = {place.shown, place.position ? place.position : m_stored.position};
}
