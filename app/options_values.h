#pragma once

#include "settings_file.h"

#include <QList>
#include <QString>

#include <optional>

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

// A TV host and a port the sender can use, or what is wrong with them. The
// port follows the sender's own rule, as the stored text will be read back
// (without surrounding blanks).
std::optional<OptionsProblem> checkOptions(const OptionsValues &values);

// The stored values; a key that is not stored keeps its value from `proposed`.
OptionsValues storedOptions(const SettingsFile &settings, const OptionsValues &proposed);

// All six keys, in the order a first run writes them.
QList<SettingsEntry> settingsEntries(const OptionsValues &values);

// The keys whose text differs between what was shown and what is there now,
// in the same order. Only these are written: a value nobody touched keeps
// its bytes in the file, also when the field could not show them (a value
// cut to MaxValueLength, bytes that are no UTF-8).
QList<SettingsEntry> editedEntries(const OptionsValues &shown, const OptionsValues &now);

// Whether the file says how this PC presents itself.
bool storesPcAddress(const SettingsFile &settings);
