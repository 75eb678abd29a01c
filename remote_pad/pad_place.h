#pragma once

#include "settings_file.h"
#include "stored_place.h"

#include <QPoint>

#include <optional>
#include <vector>

// Whether the remote pad shows, and where its frame's top left corner sits;
// no place until it was first shown.
struct PadPlace {
    bool shown = false;
    std::optional<QPoint> position;
    friend bool operator==(const PadPlace &, const PadPlace &) = default;
};

// As the settings file's [Remote_Pad] says; a value that is no whole number
// counts as missing.
PadPlace readPadPlace(const SettingsFile &settings);
// The entries that store `place` where they differ from `stored`: nothing
// when both are the same, so the file is only written on a change.
std::vector<SettingsEntry> padPlaceChanges(const PadPlace &stored, const PadPlace &place);

// Keeps the pad's place in the settings file, writing only what changed
// since it was read or last written.
class PadPlaceStore {
public:
    explicit PadPlaceStore(SettingsFile &settings);

    const PadPlace &stored() const { return m_stored; }
    // Throws SettingsWriteError; what was not written counts as not stored.
    void store(const PadPlace &place);

private:
    SettingsFile &m_settings;
    PadPlace m_stored;
};
