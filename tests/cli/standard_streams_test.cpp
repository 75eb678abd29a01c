// telequill-send's standard descriptors and output: a closed descriptor is
// never handed to a socket, and an output that did not get out is told.

#include "standard_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// In a child of its own: what the descriptors become once some were
// closed. Exits 0 when all holds, else with the number of the check that
// failed.
[[noreturn]] void closeThenMakeSafe(std::initializer_list<int> closed)
{
    for (const int fd : closed)
        ::close(fd);
    if (!makeStandardDescriptorsSafe())
        std::_Exit(1);
    for (int fd = 0; fd <= 2; ++fd) {
        if (!isOpen(fd))
            std::_Exit(2);
    }
    // The first socket made afterwards takes none of their numbers.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket <= 2)
        std::_Exit(3);
    // A write to a closed one fails as it did before: EBADF, not silence.
    for (const int fd : closed) {
        if (::write(fd, "x", 1) != -1 || errno != EBADF)
            std::_Exit(4);
    }
    // A write into a pipe whose reader left fails without killing.
    int ends[2];
    if (::pipe(ends) != 0)
        std::_Exit(5);
    ::close(ends[0]);
    if (::write(ends[1], "x", 1) != -1 || errno != EPIPE)
        std::_Exit(6);
    std::_Exit(0);
}

TEST(StandardStreams, ClosedDescriptorsAreReopenedAndSigpipeIsIgnored)
{
    const std::initializer_list<int> cases[] = {{}, {0}, {1}, {2}, {0, 2}, {0, 1, 2}};
    for (const auto &closed : cases) {
        std::string name;
        for (const int fd : closed)
            name += std::to_string(fd) + ' ';
        SCOPED_TRACE("closed: " + name);
        EXPECT_EXIT(closeThenMakeSafe(closed), ::testing::ExitedWithCode(0), "");
    }
}

// Output that cannot be written is an error with its reason.
TEST(StandardStreams, CheckedOutputTellsWhyTheOutputDidNotGetOut)
{
    std::signal(SIGPIPE, SIG_IGN); // as makeStandardDescriptorsSafe() leaves it
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const struct {
        const char *what;
        std::FILE *stream;
        std::size_t bytes; // written before the close
        int error;
    } cases[] = {
        {"a full disk", std::fopen("/dev/full", "w"), 10, ENOSPC},
        {"a full disk, more than a buffer", std::fopen("/dev/full", "w"), 100000, ENOSPC},
        {"a full disk, nothing written", std::fopen("/dev/full", "w"), 0, 0},
        {"a reader that left", ::fdopen(ends[1], "w"), 10, EPIPE},
        {"all written", std::fopen("/dev/null", "w"), 100000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.stream, nullptr);
        CheckedOutput output(c.stream);
        // In pieces, as lines are written: the first failure is the one told.
        for (std::size_t written = 0; written < c.bytes; written += 1000)
            output.write(std::string(std::min<std::size_t>(1000, c.bytes - written), 'x'));
        EXPECT_EQ(output.close(), c.error);
    }
}

} // namespace
