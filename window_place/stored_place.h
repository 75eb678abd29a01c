#pragma once

#include "settings_file.h"

#include <QPoint>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A window's place as its section of the settings file keeps it: its
// frame's top left corner on the desktop, Left and Top in pixels. A value
// that is no whole number counts as missing, and so does half a place.
std::optional<QPoint> placeFromTexts(
    const std::optional<std::string> &left, const std::optional<std::string> &top);
std::optional<QPoint> readStoredPlace(const SettingsFile &settings, std::string_view section);
// The entries that store `place` where it differs from `stored`: none when
// both are the same, or when there is no place to store.
std::vector<SettingsEntry> placeChanges(std::string_view section,
    const std::optional<QPoint> &stored, const std::optional<QPoint> &place);

// Keeps one window's place in its section, writing only what changed since
// it was read or last written.
class StoredPlace {
public:
    StoredPlace(SettingsFile &settings, std::string_view section);

    const std::optional<QPoint> &stored() const { return m_stored; }
    // Throws SettingsWriteError; what was not written counts as not stored.
    void store(QPoint place);

private:
    SettingsFile &m_settings;
    std::string m_section;
    std::optional<QPoint> m_stored;
};
