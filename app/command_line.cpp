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

// The options QApplication, its X11 platform and QCoreApplication take out
// of argv for themselves, spelt with one dash or two. The answers on the
// terminal come before any application exists, so they are taken out here
// alike; otherwise `-style Fusion` would read as six unknown letters.
const QStringList QtOptionsWithValue = {u"platform"_s, u"platformpluginpath"_s, u"platformtheme"_s,
    u"plugin"_s, u"qwindowgeometry"_s, u"qwindowtitle"_s, u"qwindowicon"_s, u"geometry"_s,
    u"title"_s, u"icon"_s, u"display"_s, u"name"_s, u"visual"_s, u"session"_s, u"style"_s,
    u"stylesheet"_s, u"qmljsdebugger"_s};
const QStringList QtOptionsAlone
    = {u"reverse"_s, u"testability"_s, u"widgetcount"_s, u"nograb"_s, u"dograb"_s};
// These also take their value after '='.
const QStringList QtOptionsWithJoinedValue = {u"style"_s, u"stylesheet"_s, u"qmljsdebugger"_s};

// "--style" and "-style" alike give "style"; anything else nothing.
QString qtOptionName(const QString &argument)
{
    if (!argument.startsWith(u'-') || argument == u"-"_s || argument == u"--"_s)
        return {};
    return argument.mid(argument.startsWith(u"--"_s) ? 2 : 1);
}

bool isJoinedQtOption(const QString &name)
{
    const qsizetype equals = name.indexOf(u'=');
    return equals > 0 && QtOptionsWithJoinedValue.contains(name.first(equals));
}

} // namespace

QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString name = i == 0 ? QString() : qtOptionName(arguments.at(i));
        if (QtOptionsAlone.contains(name) || isJoinedQtOption(name))
            continue;
        // Without a value Qt leaves it alone, and so the parser refuses it.
        if (QtOptionsWithValue.contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        kept.append(arguments.at(i));
    }
    return kept;
}

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-stlye" is one unknown option, not five unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList {u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList {u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(withoutQtOptions(arguments)))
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
    return u"Usage: telequill [Qt options] [--help | --version]\n"
           "\n"
           "A network remote control and on-screen keyboard for a D-series TV.\n"
           "Started without options, it opens its window; Ctrl+, there opens the options.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Show this help and exit.\n"
           "  -v, --version  Show the program's name and version and exit.\n"
           "Qt's standard options (-style, -platform, -reverse, -qwindowgeometry and\n"
           "the others) are taken as every Qt program takes them.\n"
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
