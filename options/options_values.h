#pragma once

#include "port_text.h"
#include "settings_file.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The six settings of the options dialog, as the user sees and types them.
struct OptionsValues {
    QString tvHost;
    QString tvPort;
    QString tvModel;
    QString pcAddress;
    QString pcMac;
    QString pcName;

    // What a first run proposes before anything is detected.
    static OptionsValues presets();
    friend bool operator==(const OptionsValues &, const OptionsValues &) = default;
};

// Why the values cannot be stored: which field, and a short message.
struct OptionsProblem {
    enum class Field { TvHost, TvPort };
    Field field;
    QString message;
};

// The port a service name stands for, or nothing (lookUpService() blocks:
// the dialog hands in what it looked up on another thread).
using ServiceLookup = std::function<std::optional<std::uint16_t>(std::string_view name)>;

// A TV host and a port the sender can use, or what is wrong with them. The
// port follows the rule every part shares (readPortText()), as the stored
// text will be read back (without surrounding blanks): port 0 is no TV's.
std::optional<OptionsProblem> checkOptions(
    const OptionsValues &values, const ServiceLookup &lookUp = lookUpService);

// The stored values; a key that is not stored keeps its value from `proposed`.
OptionsValues storedOptions(const SettingsFile &settings, const OptionsValues &proposed);

// All six keys, in the order a first run writes them.
std::vector<SettingsEntry> settingsEntries(const OptionsValues &values);

// The keys whose text differs between what was shown and what is there now,
// in the same order. Only these are written: a value nobody touched keeps
// its bytes in the file, also when the field could not show them (a value
// cut to MaxValueLength, bytes that are no UTF-8).
std::vector<SettingsEntry> editedEntries(const OptionsValues &shown, const OptionsValues &now);

// Whether the file says how this PC presents itself.
bool storesPcAddress(const SettingsFile &settings);
