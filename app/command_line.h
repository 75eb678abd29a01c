#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the program.
struct CommandLineRequest {
    enum class Action { RunWindow, PrintHelp, PrintVersion, Refuse };
    Action action = Action::RunWindow;
    QString problem; // for Refuse: what is wrong, for the user
};

// The arguments less the options Qt takes for itself (-style Fusion,
// --reverse, -qwindowgeometry 860x283+0+0, ...), program name first.
QStringList withoutQtOptions(const QStringList &arguments);

// arguments as QCoreApplication::arguments() gives them, program name first;
// Qt's own options are accepted and left for QApplication.
CommandLineRequest parseCommandLine(const QStringList &arguments);

QString helpText(const QString &settingsPath, bool settingsFileExists);
QString versionText();

// Answers --help, --version and mistakes on the terminal and gives the exit
// code; nothing when the window is to run. Needs no display.
std::optional<int> answerCommandLine(int argc, char **argv);
