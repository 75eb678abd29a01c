/*
 * Tests command-line handling against tables of argument lists. It checks which action and problem
 * text parseCommandLine gives, which arguments withoutQtOptions strips as Qt's own options
 * together with their values, and how helpText and versionText begin and end. The program's name
 * is put in front of each list, so the tables hold only what follows it.
 */
#include "command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Action = CommandLineRequest::Action;

TEST(CommandLine, WhatEachCommandLineAsksFor)
{
    // Each case holds the arguments, the expected action, and the problem text, which is empty
    // unless the action is Refuse.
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
        {{u"-stlye"_s, u"Fusion"_s}, Action::Refuse, u"Unknown option 'stlye'."_s},
        // Qt's own options come first and are left for QApplication.
        {{u"-style"_s, u"Fusion"_s}, Action::RunWindow, {}},
        {{u"-style"_s, u"Fusion"_s, u"--help"_s}, Action::PrintHelp, {}},
        {{u"--reverse"_s, u"-v"_s}, Action::PrintVersion, {}},
        {{u"-style"_s, u"Fusion"_s, u"Fusion"_s}, Action::Refuse,
            u"Unexpected argument 'Fusion'."_s},
        {{u"-style"_s}, Action::Refuse, u"Unknown option 'style'."_s},
    };
    // SCOPED_TRACE labels each failure with the joined arguments, so a failing row can be found in
    // the table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLineRequest request
            = parseCommandLine(QStringList {u"telequill"_s} + c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.problem, c.problem);
    }
}

TEST(CommandLine, QtsOwnOptionsAreTakenOutWithTheirValues)
{
    // Each case holds the arguments and those expected to remain once Qt's options and their
    // values are removed, in their original order.
    const struct {
        QStringList arguments; // after the program's name
        QStringList kept;
    } cases[] = {
        {{u"-style"_s, u"Fusion"_s, u"--help"_s}, {u"--help"_s}},
        {{u"--style"_s, u"Fusion"_s}, {}},
        {{u"-style=Fusion"_s, u"--stylesheet=a.qss"_s}, {}},
        {{u"-platform"_s, u"offscreen"_s, u"-reverse"_s}, {}},
        {{u"-qwindowgeometry"_s, u"860x283+10+20"_s, u"-qwindowtitle"_s, u"TV"_s}, {}},
        {{u"-display"_s, u":1"_s, u"-name"_s, u"tv"_s, u"-nograb"_s}, {}},
        {{u"-session"_s, u"1_2"_s, u"-widgetcount"_s}, {}},
        // A value joined with '=' only where Qt reads one.
        {{u"-platform=offscreen"_s}, {u"-platform=offscreen"_s}},
        // An option's value is never read as an option of ours.
        {{u"-qwindowtitle"_s, u"--help"_s}, {}},
        // Without its value Qt leaves it, and so do we.
        {{u"--version"_s, u"-style"_s}, {u"--version"_s, u"-style"_s}},
        {{u"-"_s, u"--"_s, u"-styles"_s}, {u"-"_s, u"--"_s, u"-styles"_s}},
        {{u"Fusion"_s, u"-style"_s, u"x"_s}, {u"Fusion"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The program's name is expected to stay at the front of the result.
        EXPECT_EQ(withoutQtOptions(QStringList {u"telequill"_s} + c.arguments),
            QStringList {u"telequill"_s} + c.kept);
    }
}

TEST(CommandLine, HelpNamesTheSettingsFileInUse)
{
    const QString path = u"/home/ada/.config/telequill/Telequill.ini"_s;
    // helpText's second argument chooses between the plain line and the one marked not created
    // yet; either way, the path ends the text.
    EXPECT_TRUE(helpText(path, true).endsWith(u"\nSettings file: "_s + path + u'\n'));
    EXPECT_TRUE(
        helpText(path, false).endsWith(u"Settings file: "_s + path + u" (not created yet)\n"_s));
    EXPECT_TRUE(helpText(path, true).startsWith(u"Usage: telequill"_s));
}

TEST(CommandLine, VersionIsTheProjects)
{
    // The version macro must expand to a string literal, which joins its neighbours to form one
    // u-string.
    EXPECT_EQ(versionText(), u"Telequill " TELEQUILL_PROJECT_VERSION "\n"_s);
}

} // namespace
