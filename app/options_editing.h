#pragma once

class MainWindow;
class OptionsDialog;
class SettingsFile;

// First run: the dialog with this PC's detected identity; on "Ok" all six
// settings in one write, the new identity, and one announcement key.
// Throws SettingsWriteError (start-up ends on it).
void runFirstRun(MainWindow &mainWindow, SettingsFile &settings, OptionsDialog &optionsDialog);

// Later: the dialog with the stored settings; on "Ok" the fields that were
// edited are stored in one write (none when nothing was edited; the other
// keys keep their bytes) and the next send uses them. A file that cannot be
// read or written is named in an error box; nothing changes.
void editOptions(MainWindow &mainWindow, SettingsFile &settings, OptionsDialog &optionsDialog);
