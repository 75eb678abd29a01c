#include "standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

bool makeStandardDescriptorsSafe()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this very descriptor, as the ones below
        // it are open by now.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened != fd) {
            if (opened >= 0)
                ::close(opened);
            return false;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

CheckedOutput::CheckedOutput(std::FILE *stream)
    : m_stream(stream)
{
}

// The first failure is the one to tell: the stream drops what it could not
// write, so a later flush may well succeed.
void CheckedOutput::failed()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
}

void CheckedOutput::write(std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_stream) != text.size())
        failed();
}

int CheckedOutput::close()
{
    errno = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream) != 0)
        failed();
    errno = 0;
    if (std::fclose(m_stream) != 0)
        failed();
    return m_error;
}

void endAsReaderGone()
{
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    // Blocked by whoever started us: the failure still shows in the status.
    std::_Exit(EXIT_FAILURE);
}
