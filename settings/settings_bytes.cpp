#include "settings_bytes.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileIdentity identityOf(const struct stat &info)
{
    return {true, info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
        nanoseconds(info.st_ctim)};
}

SettingsBytes unreadable(const QString &reason)
{
    return {SettingsBytes::Status::Unreadable, {}, reason, {}};
}

SettingsBytes failure(int error)
{
    if (error == ENOENT) // gone between two looks: as if never there
        return {};
    return unreadable(QString::fromLocal8Bit(std::strerror(error)));
}

SettingsBytes notRegular()
{
    return unreadable(u"not a regular file"_s);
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
bool readUpTo(int fd, off_t size, QByteArray &bytes)
{
    bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return true;
}

bool startsWithUtf16Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

FileIdentity statIdentity(const QByteArray &encodedPath)
{
    struct stat info { };
    if (::stat(encodedPath.constData(), &info) != 0)
        return {};
    return identityOf(info);
}

SettingsBytes readSettingsBytes(const QByteArray &encodedPath)
{
    struct stat info { };
    if (::stat(encodedPath.constData(), &info) != 0)
        return failure(errno);
    // Decided before opening: opening a device can have effects of its own.
    if (!S_ISREG(info.st_mode))
        return notRegular();
    // O_NONBLOCK: should a FIFO have taken the file's place since the stat(),
    // the open returns at once instead of waiting for a writer.
    const FileDescriptor file(::open(encodedPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return failure(errno);
    // Again on what was opened, which is what will be read.
    if (::fstat(file.get(), &info) != 0)
        return failure(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular();
    SettingsBytes read {SettingsBytes::Status::Read, {}, {}, identityOf(info)};
    if (!readUpTo(file.get(), info.st_size, read.bytes))
        return failure(errno);
    if (startsWithUtf16Mark(read.bytes))
        return unreadable(u"UTF-16 text; save it as UTF-8"_s);
    return read;
}
