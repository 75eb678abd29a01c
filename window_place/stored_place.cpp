/*
 * Reads a window's stored Left and Top from a settings section into an optional point, and writes
 * them back only when the place changes. StoredPlace reads once at construction and caches the
 * result. Each store call compares against that cache through placeChanges, and the cache is
 * updated only after writeStrings returns.
 */
#include "stored_place.h"

#include "settings_schema.h"

#include <QString>

namespace {

std::optional<int> wholeNumber(const std::optional<std::string> &text)
{
    bool ok = false;
    // A missing text, blank or non-numeric text, or a number outside int range leaves ok false, so
    // the result is nullopt; trimming lets " 12 " read as 12.
    const int value = text ? QString::fromStdString(*text).trimmed().toInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<QPoint> placeFromTexts(
    const std::optional<std::string> &left, const std::optional<std::string> &top)
{
    const auto x = wholeNumber(left);
    const auto y = wholeNumber(top);
    return x && y ? std::optional(QPoint(*x, *y)) : std::nullopt;
}

std::optional<QPoint> readStoredPlace(const SettingsFile &settings, std::string_view section)
{
    namespace schema = SettingsSchema;
    const auto values = settings.readStoredStrings(
        section, {std::string(schema::LeftKey), std::string(schema::TopKey)});
    return placeFromTexts(values.at(0), values.at(1));
}

std::vector<SettingsEntry> placeChanges(std::string_view section,
    const std::optional<QPoint> &stored, const std::optional<QPoint> &place)
{
    namespace schema = SettingsSchema;
    // With nothing stored, any place differs, so both keys are written. When only x changes, Top
    // is rewritten too.
    if (!place || place == stored)
        return {};
    return {{std::string(section), std::string(schema::LeftKey), std::to_string(place->x())},
        {std::string(section), std::string(schema::TopKey), std::to_string(place->y())}};
}

StoredPlace::StoredPlace(SettingsFile &settings, std::string_view section)
    : m_settings(settings)
    , m_section(section)
    , m_stored(readStoredPlace(settings, section))
{
}

void StoredPlace::store(QPoint place)
{
    const std::vector<SettingsEntry> changes = placeChanges(m_section, m_stored, place);
    if (changes.empty())
        return;
    m_settings.writeStrings(changes);
    // If writeStrings throws, this line is skipped and the cache keeps the old place.
    m_stored = place;
}
