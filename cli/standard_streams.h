#pragma once

#include <cstdio>
#include <string_view>

// telequill-send's own descriptors, made safe before anything else runs.
// A script may start it with a standard descriptor closed (`2>&-`): the
// first socket would then take that number, and a diagnostic meant for
// the user would be written into the TV's connection.

// Makes descriptors 0, 1 and 2 open, each closed one on /dev/null for
// reading only, so that a write to it fails as it would have on the closed
// descriptor (EBADF) instead of vanishing, and ignores SIGPIPE, so that a
// diagnostic written to a pipe nobody reads any more never ends a run
// midway. False when /dev/null cannot be opened: the run must not go on.
bool makeStandardDescriptorsSafe();

// An output that remembers why a write to it failed, so that at the end a
// full disk or a closed output is not taken for success, as coreutils do.
class CheckedOutput {
public:
    explicit CheckedOutput(std::FILE *stream);

    void write(std::string_view text);
    // Flushes and closes the stream: 0 when all that was written got out,
    // else the errno of the first failure (EIO when the system named none).
    int close();

private:
    void failed();

    std::FILE *m_stream;
    int m_error = 0;
};

// Ends the process as a filter ends when its reader has gone (`| head`):
// killed by SIGPIPE, quietly, as if the signal had never been ignored.
[[noreturn]] void endAsReaderGone();
