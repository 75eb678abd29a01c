#include "settings_bytes.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::int64_t nanoseconds(const timespec &time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileIdentity identityOf(const struct stat &info)
{
    return {true, info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
        nanoseconds(info.st_ctim)};
}

SettingsBytes unreadable(std::string reason)
{
    return {SettingsBytes::Status::Unreadable, {}, std::move(reason), {}};
}

SettingsBytes failure(int error)
{
    if (error == ENOENT) // gone between two looks: as if never there
        return {};
    return unreadable(std::strerror(error));
}

SettingsBytes notRegular()
{
    return unreadable("not a regular file");
}

// Why a file of this size is not read, or nothing.
std::optional<SettingsBytes> tooLarge(const struct stat &info)
{
    if (info.st_size <= MaxSettingsFileBytes)
        return std::nullopt;
    return unreadable(std::to_string(info.st_size) + " bytes, more than the "
        + std::to_string(MaxSettingsFileBytes / 1024) + " KiB a settings file may hold");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// At most `size` bytes: what the file held when it was opened. A file that
// grows meanwhile is read as it was; one that shrinks, as far as it goes.
bool readUpTo(int fd, off_t size, std::string &bytes)
{
    bytes.resize(std::size_t(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return true;
}

bool startsWithUtf16Mark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

} // namespace

FileIdentity statIdentity(const std::string &path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return identityOf(info);
}

SettingsBytes readSettingsBytes(const std::string &path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return failure(errno);
    // Decided before opening: opening a device can have effects of its own.
    if (!S_ISREG(info.st_mode))
        return notRegular();
    if (auto refused = tooLarge(info))
        return std::move(*refused);
    // O_NONBLOCK: should a FIFO have taken the file's place since the stat(),
    // the open returns at once instead of waiting for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return failure(errno);
    // Again on what was opened, which is what will be read.
    if (::fstat(file.get(), &info) != 0)
        return failure(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular();
    if (auto refused = tooLarge(info))
        return std::move(*refused);
    SettingsBytes read {SettingsBytes::Status::Read, {}, {}, identityOf(info)};
    if (!readUpTo(file.get(), info.st_size, read.bytes))
        return failure(errno);
    if (startsWithUtf16Mark(read.bytes))
        return unreadable("UTF-16 text; save it as UTF-8");
    return read;
}
