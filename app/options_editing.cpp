#include "options_editing.h"

#include "key_codes.h"
#include "local_identity.h"
#include "main_window.h"
#include "options_dialog.h"
#include "options_values.h"
#include "settings_file.h"

namespace {

// The presets with what this PC says about itself, when it can say it.
OptionsValues proposedOptions()
{
    OptionsValues values = OptionsValues::presets();
    std::string hostName;
    std::string ipv4Text;
    std::string reason; // why detection failed; nobody is shown it
    if (getLocalHostInfo(hostName, ipv4Text, reason)) {
        values.pcName = QString::fromStdString(hostName);
        values.pcAddress = QString::fromStdString(ipv4Text);
        values.pcMac = QString::fromStdString(localMacAddress());
    }
    return values;
}

PcIdentity identityOf(const OptionsValues &values)
{
    return {values.pcAddress.toLocal8Bit().toStdString(), values.pcMac.toLocal8Bit().toStdString()};
}

// The identity in use, with what the user edited in the dialog.
PcIdentity editedIdentity(
    const PcIdentity &inUse, const OptionsValues &shown, const OptionsValues &now)
{
    const PcIdentity typed = identityOf(now);
    return {shown.pcAddress != now.pcAddress ? typed.pcAddress : inUse.pcAddress,
        shown.pcMac != now.pcMac ? typed.macAddress : inUse.macAddress};
}

} // namespace

void runFirstRun(MainWindow &mainWindow, SettingsFile &settings, OptionsDialog &optionsDialog)
{
    // Nothing stored yet: the dialog looks for the TV at once.
    optionsDialog.setValues(proposedOptions(), TvFillRule::Mode::FirstRun);
    if (optionsDialog.exec() != QDialog::Accepted)
        return;
    const OptionsValues values = optionsDialog.values();
    settings.writeStrings(settingsEntries(values));
    mainWindow.setIdentity(identityOf(values));
    mainWindow.sendKey(KeyCodes::Announcement);
}

void editOptions(MainWindow &mainWindow, SettingsFile &settings, OptionsDialog &optionsDialog)
{
    // Made unreadable since start-up: its values cannot be shown, nor kept.
    if (const auto problem = settings.readProblem()) {
        showErrorBox(&mainWindow, QString::fromStdString(*problem));
        return;
    }
    // Detection only fills in what the file does not say.
    const OptionsValues proposed
        = storesPcAddress(settings) ? OptionsValues::presets() : proposedOptions();
    optionsDialog.setValues(storedOptions(settings, proposed), TvFillRule::Mode::OnRequest);
    if (optionsDialog.exec() != QDialog::Accepted)
        return;
    const OptionsValues &shown = optionsDialog.shownValues();
    const OptionsValues values = optionsDialog.values();
    const std::vector<SettingsEntry> edited = editedEntries(shown, values);
    if (edited.empty())
        return;
    try {
        settings.writeStrings(edited);
    } catch (const SettingsWriteError &error) {
        showErrorBox(&mainWindow, QString::fromStdString(error.what()));
        return;
    }
    mainWindow.setIdentity(editedIdentity(mainWindow.identity(), shown, values));
}
