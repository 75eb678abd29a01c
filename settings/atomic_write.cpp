#include "atomic_write.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows a chain of symbolic links to the file that is really written, as
// far as it goes: a dangling link's target is made. Relative targets are
// taken from the link's own folder.
std::string finalPath(const std::string &path)
{
    constexpr int MaxLinks = 128; // beyond this, a loop
    std::filesystem::path current(path);
    for (int depth = 0; depth < MaxLinks; ++depth) {
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current.string();
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
            return current.string();
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// A name no other writer uses at the same moment: the process, a count and
// the clock. O_EXCL makes sure, and a clash just tries the next one.
std::string temporaryName(const std::string &path)
{
    static std::atomic<unsigned> count {0};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + "-"
        + std::to_string(now.tv_nsec);
}

// A new file beside path, with the mode that path's file has now (or the
// usual 0666 before the umask): the replaced file keeps its permissions.
int createTemporary(const std::string &path, mode_t mode, std::string &name)
{
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        name = temporaryName(path);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename is only as lasting as the folder's entry for it.
void syncFolder(const std::string &path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const Descriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

bool makeFolder(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    if (error)
        return false;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

} // namespace

bool replaceFileAtomically(const std::string &path, std::string_view bytes)
{
    if (!makeFolder(path))
        return false;
    const std::string target = finalPath(path);
    struct stat info { };
    mode_t mode = 0666;
    if (::stat(target.c_str(), &info) == 0) {
        if (::access(target.c_str(), W_OK) != 0)
            return false;
        mode = info.st_mode & 07777;
    }
    std::string temporary;
    Descriptor file(createTemporary(target, mode, temporary));
    if (file.get() < 0)
        return false;
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close()
        && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target);
    return true;
}
