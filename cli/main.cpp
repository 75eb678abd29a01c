// telequill-send: the remote from scripts and desktop shortcuts.

#include "discover_command.h"
#include "network_interfaces.h"
#include "poll_search.h"
#include "send_arguments.h"
#include "send_command.h"
#include "telequill_version.h"
#include "tv_keys.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <langinfo.h>

namespace {

void print(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void printLine(const std::string &line)
{
    print(stdout, line + '\n');
}

void printError(const std::string &line)
{
    print(stderr, "telequill-send: " + line + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    // The user's language for the system's error texts. Only the two
    // categories used: the others cost a file each at every start.
    std::setlocale(LC_MESSAGES, "");
    // Arguments and settings are UTF-8 whatever the locale says, as in the
    // window: the resolver reads an international name in this character
    // set, and the error texts are printed in it.
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8")
        std::setlocale(LC_CTYPE, "C.UTF-8");
    const SendArguments parsed
        = parseSendArguments(std::vector<std::string>(argv + 1, argv + argc));

    switch (parsed.action) {
    case SendArguments::Action::Help:
        print(stdout, sendHelpText());
        return ExitCode::Answered;
    case SendArguments::Action::Version:
        printLine(std::string("telequill-send ") + TelequillVersion);
        return ExitCode::Answered;
    case SendArguments::Action::ListKeys:
        for (const std::string &code : tvKeyCodes())
            printLine(code);
        return ExitCode::Answered;
    case SendArguments::Action::UsageError:
        printError(parsed.error);
        print(stderr, "Try 'telequill-send --help' for more information.\n");
        return ExitCode::UsageError;
    case SendArguments::Action::Discover: {
        const auto search = [](std::uint16_t port, std::chrono::milliseconds limit) {
            return runPollSearch(port, limit, upIpv4Interfaces());
        };
        return runDiscoverCommand(parsed.options, search, printLine, printError);
    }
    case SendArguments::Action::Send:
        break;
    }
    return runSendCommand(parsed.options, printError);
}
