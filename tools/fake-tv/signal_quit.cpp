/*
 * Uses a self-pipe to pass SIGTERM and SIGINT to the main loop. The pipe lives in file-level state
 * shared by every instance: the handler writes to one end and fd() hands out the other.
 */
#include "signal_quit.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace faketv {
namespace {

int signalFds[2] = {-1, -1};

void onSignal(int)
{
    // Restored afterwards because write() may change errno under the code the signal interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalFds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalQuit::~SignalQuit()
{
    // Default handlers come back before the pipe closes, so the handler never writes to a closed
    // or reused descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    for (int &fd : signalFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool SignalQuit::install()
{
    // Non-blocking: a burst of signals must never block the handler.
    if (::pipe2(signalFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    ::sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
        && ::sigaction(SIGINT, &action, nullptr) == 0;
}

int SignalQuit::fd() const
{
    return signalFds[0];
}

} // namespace faketv
