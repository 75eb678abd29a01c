// telequill-send: the remote from scripts and desktop shortcuts.

#include "discover_command.h"
#include "network_interfaces.h"
#include "poll_search.h"
#include "send_arguments.h"
#include "send_command.h"
#include "telequill_version.h"
#include "tv_keys.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void printError(const QString &line)
{
    print(stderr, u"telequill-send: "_s + line + u'\n');
}

} // namespace

int main(int argc, char **argv)
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const SendArguments parsed = parseSendArguments(arguments);

    switch (parsed.action) {
    case SendArguments::Action::Help:
        print(stdout, sendHelpText());
        return ExitCode::Answered;
    case SendArguments::Action::Version:
        print(stdout, u"telequill-send "_s + QString::fromLatin1(TelequillVersion) + u'\n');
        return ExitCode::Answered;
    case SendArguments::Action::ListKeys:
        for (const std::string &code : tvKeyCodes())
            print(stdout, QString::fromStdString(code) + u'\n');
        return ExitCode::Answered;
    case SendArguments::Action::UsageError:
        printError(parsed.error);
        print(stderr, u"Try 'telequill-send --help' for more information.\n"_s);
        return ExitCode::UsageError;
    case SendArguments::Action::Discover: {
        // For the executable's folder (the settings beside it); the search
        // runs on a poll() loop of its own.
        QCoreApplication app(argc, argv);
        const auto search = [](std::uint16_t port, std::chrono::milliseconds limit) {
            return runPollSearch(port, limit, upIpv4Interfaces());
        };
        return runDiscoverCommand(
            parsed.options, search, [](const QString &line) { print(stdout, line + u'\n'); },
            printError);
    }
    case SendArguments::Action::Send:
        break;
    }
    // For the executable's folder (the settings beside it); the sends run
    // on a poll() loop of their own.
    QCoreApplication app(argc, argv);
    return runSendCommand(
        parsed.options, [](const std::string &line) { printError(QString::fromStdString(line)); });
}
