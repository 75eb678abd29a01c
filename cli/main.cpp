// telequill-send: the remote from scripts and desktop shortcuts.

#include "address_lookup.h"
#include "discover_command.h"
#include "network_interfaces.h"
#include "poll_search.h"
#include "send_arguments.h"
#include "send_command.h"
#include "standard_streams.h"
#include "telequill_version.h"
#include "tv_keys.h"
#include "value_text.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <langinfo.h>

namespace {

// What was asked for: every write checked, as the exit code depends on it.
CheckedOutput &output()
{
    static CheckedOutput standardOutput(stdout);
    return standardOutput;
}

void printLine(const std::string &line)
{
    output().write(line + '\n');
}

void printDiagnostic(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The last guard before the terminal: whatever a message took in (a path,
// a name from the settings) is shown, never acted on. A write that fails
// has nowhere to be told and ends nothing.
void printError(const std::string &line)
{
    const std::string shown
        = escapeControlCharacters(valueText(line, std::numeric_limits<std::size_t>::max()));
    printDiagnostic("telequill-send: " + shown + '\n');
}

// What was asked for is printed: the exit code stands only if all of it
// got out. A reader that left (`| head`) ends the program as it ends any
// filter; any other failure is said, as coreutils say it.
int afterOutput(int exitCode)
{
    const int error = output().close();
    if (error == EPIPE)
        endAsReaderGone();
    if (error == 0)
        return exitCode;
    printError(std::string("write error: ") + std::strerror(error));
    return ExitCode::WriteFailed;
}

int answer(SendArguments::Action action)
{
    switch (action) {
    case SendArguments::Action::Help:
        output().write(sendHelpText());
        break;
    case SendArguments::Action::Version:
        printLine(std::string("telequill-send ") + TelequillVersion);
        break;
    default: // ListKeys
        for (const std::string &code : tvKeyCodes())
            printLine(code);
        break;
    }
    return afterOutput(ExitCode::Answered);
}

} // namespace

int main(int argc, char **argv)
{
    if (!makeStandardDescriptorsSafe())
        return ExitCode::SendFailed; // with no word: there is nowhere to say it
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
    case SendArguments::Action::Version:
    case SendArguments::Action::ListKeys:
        return answer(parsed.action);
    case SendArguments::Action::UsageError:
        printError(parsed.error);
        printDiagnostic("Try 'telequill-send --help' for more information.\n");
        return ExitCode::UsageError;
    case SendArguments::Action::Discover: {
        const auto search = [](std::uint16_t port, std::chrono::milliseconds limit) {
            return runPollSearch(port, limit, upIpv4Interfaces());
        };
        return afterOutput(runDiscoverCommand(parsed.options, search, printLine, printError));
    }
    case SendArguments::Action::Send:
        break;
    }
    return runSendCommand(parsed.options, printError);
}
