/*
 * Reads where the pad was left and whether it was shown, and works out which pad keys differ from
 * what is stored; PadPlaceStore keeps the last stored place so that store() writes only those.
 */
#include "pad_place.h"

#include "settings_schema.h"

namespace {

std::optional<int> wholeNumber(const std::optional<QString> &text)
{
    // Missing text or text that is not a whole number gives nullopt; blanks around it are dropped,
    // so " 12 " reads as 12.
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

PadPlace readPadPlace(const SettingsFile &settings)
{
    namespace schema = SettingsSchema;
    const auto values = settings.readStoredStrings(
        schema::PadSection, {schema::PadShownKey, schema::PadLeftKey, schema::PadTopKey});
    PadPlace place;
    // Shown only for exactly 1; a missing key, unreadable text or another number such as 2 means
    // hidden.
    place.shown = wholeNumber(values.at(0)).value_or(0) == 1;
    const auto left = wholeNumber(values.at(1));
    const auto top = wholeNumber(values.at(2));
    // A position needs both numbers; one alone is ignored.
    if (left && top)
        place.position = QPoint(*left, *top);
    return place;
}

QList<SettingsEntry> padPlaceChanges(const PadPlace &stored, const PadPlace &place)
{
    namespace schema = SettingsSchema;
    QList<SettingsEntry> entries;
    if (place.shown != stored.shown) {
        entries.append({schema::PadSection, schema::PadShownKey,
            place.shown ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // A place without a position never erases a stored one, and left and top are always written as
    // a pair.
    if (place.position && place.position != stored.position) {
        entries.append(
            {schema::PadSection, schema::PadLeftKey, QString::number(place.position->x())});
        entries.append(
            {schema::PadSection, schema::PadTopKey, QString::number(place.position->y())});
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
    const QList<SettingsEntry> changes = padPlaceChanges(m_stored, place);
    if (changes.isEmpty())
        return;
    m_settings.writeStrings(changes);
    // Reached only when the write returned; the stored position stays when the place had none,
    // since the file still holds it.
    m_stored = {place.shown, place.position ? place.position : m_stored.position};
}
