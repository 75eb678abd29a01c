#include "command_line.h"

#include "settings_location.h"
#include "telequill_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Usage mistakes end with 2, as with most command-line programs.
constexpr int ExitUsage = 2;

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList {u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList {u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments))
        return {CommandLineRequest::Action::Refuse, parser.errorText()};
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLineRequest::Action::Refuse,
            u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().constFirst())};
    }
    if (parser.isSet(help))
        return {CommandLineRequest::Action::PrintHelp, {}};
    if (parser.isSet(version))
        return {CommandLineRequest::Action::PrintVersion, {}};
    return {};
}

QString helpText(const QString &settingsPath, bool settingsFileExists)
{
    return u"Usage: telequill [--help | --version]\n"
           "\n"
           "A network remote control and on-screen keyboard for a D-series TV.\n"
           "Started without options, it opens its window; Ctrl+, there opens the options.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Show this help and exit.\n"
           "  -v, --version  Show the program's name and version and exit.\n"
           "\n"
           "Settings file: %1%2\n"_s.arg(
               settingsPath, settingsFileExists ? QString() : u" (not created yet)"_s);
}

QString versionText()
{
    return u"Telequill %1\n"_s.arg(QString::fromLatin1(TelequillVersion));
}

std::optional<int> answerCommandLine(int argc, char **argv)
{
    if (argc <= 1)
        return std::nullopt;
    // Only a core application: these answers must work without a display.
    QCoreApplication core(argc, argv);
    const CommandLineRequest request = parseCommandLine(QCoreApplication::arguments());
    switch (request.action) {
    case CommandLineRequest::Action::RunWindow:
        return std::nullopt;
    case CommandLineRequest::Action::PrintHelp: {
        const QString path = QString::fromStdString(settingsPathInUse());
        print(stdout, helpText(path, QFileInfo::exists(path)));
        return 0;
    }
    case CommandLineRequest::Action::PrintVersion:
        print(stdout, versionText());
        return 0;
    case CommandLineRequest::Action::Refuse:
        print(stderr,
            u"telequill: %1\nTry 'telequill --help' for more information.\n"_s.arg(
                request.problem));
        return ExitUsage;
    }
    return std::nullopt;
}
