#include "pad_place.h"

#include "settings_schema.h"

#include <QString>

namespace {

std::optional<int> wholeNumber(const std::optional<std::string> &text)
{
    bool ok = false;
    const int value = text ? QString::fromStdString(*text).trimmed().toInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

PadPlace readPadPlace(const SettingsFile &settings)
{
    namespace schema = SettingsSchema;
    const auto values = settings.readStoredStrings(schema::PadSection,
        {std::string(schema::PadShownKey), std::string(schema::PadLeftKey),
            std::string(schema::PadTopKey)});
    PadPlace place;
    place.shown = wholeNumber(values.at(0)).value_or(0) == 1;
    const auto left = wholeNumber(values.at(1));
    const auto top = wholeNumber(values.at(2));
    if (left && top)
        place.position = QPoint(*left, *top);
    return place;
}

std::vector<SettingsEntry> padPlaceChanges(const PadPlace &stored, const PadPlace &place)
{
    namespace schema = SettingsSchema;
    const auto entry = [](std::string_view key, std::string value) {
        return SettingsEntry {std::string(schema::PadSection), std::string(key), std::move(value)};
    };
    std::vector<SettingsEntry> entries;
    if (place.shown != stored.shown)
        entries.push_back(entry(schema::PadShownKey, place.shown ? "1" : "0"));
    if (place.position && place.position != stored.position) {
        entries.push_back(entry(schema::PadLeftKey, std::to_string(place.position->x())));
        entries.push_back(entry(schema::PadTopKey, std::to_string(place.position->y())));
    }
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
    m_stored = {place.shown, place.position ? place.position : m_stored.position};
}
