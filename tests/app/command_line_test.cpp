#include "command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Action = CommandLineRequest::Action;

TEST(CommandLine, WhatEachCommandLineAsksFor)
{
    const struct {
        QStringList arguments; // after the program's name
        Action action;
        QString problem;
    } cases[] = {
        {{}, Action::RunWindow, {}},
        {{u"--help"_s}, Action::PrintHelp, {}},
        {{u"-h"_s}, Action::PrintHelp, {}},
        {{u"--version"_s}, Action::PrintVersion, {}},
        {{u"-v"_s}, Action::PrintVersion, {}},
        {{u"--version"_s, u"--help"_s}, Action::PrintHelp, {}},
        {{u"--verbose"_s}, Action::Refuse, u"Unknown option 'verbose'."_s},
        {{u"-x"_s}, Action::Refuse, u"Unknown option 'x'."_s},
        {{u"--help=yes"_s}, Action::Refuse, u"Unexpected value after '--help'."_s},
        {{u"192.168.1.33"_s}, Action::Refuse, u"Unexpected argument '192.168.1.33'."_s},
        {{u"--help"_s, u"extra"_s}, Action::Refuse, u"Unexpected argument 'extra'."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLineRequest request
            = parseCommandLine(QStringList {u"telequill"_s} + c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.problem, c.problem);
    }
}

TEST(CommandLine, HelpNamesTheSettingsFileInUse)
{
    const QString path = u"/home/ada/.config/telequill/Telequill.ini"_s;
    EXPECT_TRUE(helpText(path, true).endsWith(u"\nSettings file: "_s + path + u'\n'));
    EXPECT_TRUE(
        helpText(path, false).endsWith(u"Settings file: "_s + path + u" (not created yet)\n"_s));
    EXPECT_TRUE(helpText(path, true).startsWith(u"Usage: telequill"_s));
}

TEST(CommandLine, VersionIsTheProjects)
{
    EXPECT_EQ(versionText(), u"Telequill " TELEQUILL_PROJECT_VERSION "\n"_s);
}

} // namespace
