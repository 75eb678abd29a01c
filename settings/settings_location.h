#pragma once

#include <QString>

// What decides where the settings file lives, gathered from the running
// process so that the choice itself stays a pure function.
struct SettingsPlaces {
    QString executableDir; // absolute, without a trailing separator
    bool besideFileExists = false;
    bool executableDirWritable = false;
    QString xdgConfigHome; // $XDG_CONFIG_HOME as set, possibly empty
    QString homeDir; // $HOME
};

// The file beside the executable when it exists there or when that folder
// is writable (a build tree or a portable copy); otherwise the user's own
// file, $XDG_CONFIG_HOME/telequill/Telequill.ini (~/.config/... when the
// variable is unset, empty or not absolute).
QString chooseSettingsPath(const SettingsPlaces &places);

// The places as this process finds them now.
SettingsPlaces probeSettingsPlaces();

// chooseSettingsPath(probeSettingsPlaces()).
QString settingsPathInUse();
