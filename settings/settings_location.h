#pragma once

#include <string>

// What decides where the settings file lives, gathered from the running
// process so that the choice itself stays a pure function.
struct SettingsPlaces {
    std::string executableDir; // absolute, without a trailing separator
    bool besideFileExists = false;
    bool executableDirWritable = false;
    std::string xdgConfigHome; // $XDG_CONFIG_HOME as set, possibly empty
    std::string homeDir; // $HOME
};

// The file beside the executable when it exists there or when that folder
// is writable (a build tree or a portable copy); otherwise the user's own
// file, $XDG_CONFIG_HOME/telequill/Telequill.ini (~/.config/... when the
// variable is unset, empty or not absolute).
std::string chooseSettingsPath(const SettingsPlaces &places);

// The places as this process finds them now.
SettingsPlaces probeSettingsPlaces();

// chooseSettingsPath(probeSettingsPlaces()).
std::string settingsPathInUse();

// The path without "." parts, ".." parts that follow a name, repeated
// separators or a trailing one: "/a//b/../c/" is "/a/c".
std::string cleanPath(const std::string &path);
