// fake-tv [--host ADDR] [--port N] [--answer MODE] [--question-delay MS]
// [--reset]: a strict stand-in for the TV's remote-control service. Prints
// "listening ADDR:PORT", then one line per connection (see report_line.h),
// answering each as MODE says (see tv_answers.h); with --reset it prints
// "resetting ADDR:PORT" and refuses every connection instead (see
// resetting_port.h). Ends with code 0 on SIGTERM or SIGINT.

#include "command_line.h"
#include "fake_tv_server.h"
#include "options.h"
#include "resetting_port.h"
#include "signal_quit.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using Clock = faketv::FakeTvServer::Clock;

// Straight to the descriptor, unbuffered: every report reaches a reading
// test at once.
void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void printLine(const std::string &line)
{
    writeAll(STDOUT_FILENO, line + '\n');
}

void printError(const std::string &message)
{
    writeAll(STDERR_FILENO, "fake-tv: " + message + '\n');
}

// Milliseconds for poll() until `deadline`, rounded up so it never wakes early.
int waitMs(std::optional<Clock::time_point> deadline)
{
    if (!deadline)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Runs until a signal arrives on quitFd; a server, if any, is served meanwhile.
int runUntilSignal(int quitFd, faketv::FakeTvServer *server)
{
    std::vector<pollfd> fds;
    while (true) {
        fds.assign(1, pollfd {quitFd, POLLIN, 0});
        if (server)
            server->watch(fds);
        const int timeout = server ? waitMs(server->nextDeadline()) : -1;
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            printError("poll failed");
            return 1;
        }
        if (fds.front().revents != 0)
            return 0;
        if (server)
            server->handle(std::span(fds).subspan(1), Clock::now());
    }
}

int refuseConnections(const faketv::Options &options, int quitFd)
{
    if (!options.address.isIpv4()) {
        printError("--reset takes an IPv4 address");
        return 2;
    }
    faketv::ResettingPort port;
    if (!port.bind(options.address)) {
        printError("cannot bind: " + port.errorString());
        return 1;
    }
    printLine("resetting " + options.address.addressText() + ':' + std::to_string(port.port()));
    return runUntilSignal(quitFd, nullptr);
}

int serve(const faketv::Options &options, int quitFd)
{
    faketv::FakeTvServer server(printLine, options.answer, options.questionDelay);
    if (!server.listen(options.address)) {
        printError("cannot listen: " + server.errorString());
        return 1;
    }
    printLine("listening " + server.address().addressText() + ':'
        + std::to_string(server.address().port()));
    return runUntilSignal(quitFd, &server);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const faketv::ParsedArguments parsed = faketv::parseArguments(args);
    if (!parsed.arguments) {
        printError(parsed.error);
        return 1;
    }
    if (parsed.arguments->help) {
        writeAll(STDOUT_FILENO, faketv::helpText(argc > 0 ? argv[0] : "fake-tv"));
        return 0;
    }
    const faketv::CheckedOptions checked = faketv::checkOptions(*parsed.arguments);
    if (!checked.options) {
        printError(checked.error);
        return 2;
    }
    faketv::SignalQuit signalQuit;
    if (!signalQuit.install()) {
        printError("cannot watch SIGTERM and SIGINT");
        return 1;
    }
    if (checked.options->reset)
        return refuseConnections(*checked.options, signalQuit.fd());
    return serve(*checked.options, signalQuit.fd());
}
