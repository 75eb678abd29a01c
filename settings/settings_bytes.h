#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

// What tells one version of a file from another without reading it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The file at a path as it stands now, without opening it.
FileIdentity statIdentity(const std::string &path);

// The most a settings file may hold. A real one is under 1 KiB; its ten
// keys all at the window's longest value (2047 characters, up to 3 bytes
// each in UTF-8) would make about 60 KiB. A larger file is none of ours:
// read whole, a 100 MB one froze the window for seconds at every click.
inline constexpr off_t MaxSettingsFileBytes = 64 * 1024;

// One look at the settings file.
struct SettingsBytes {
    enum class Status { Absent, Read, Unreadable };
    Status status = Status::Absent;
    std::string bytes; // Read: the whole file
    std::string reason; // Unreadable: why, e.g. "not a regular file"
    FileIdentity identity; // Read: of the file the bytes came from
};

// Reads the file at path. Only a regular file (or a symbolic link to one) is
// read, and never more than the size it had when it was opened: a FIFO
// would block the caller for good, a device such as /dev/zero would fill
// memory. A file over MaxSettingsFileBytes is refused from its size alone,
// unread. A file that starts with a UTF-16 byte order mark is refused
// rather than guessed at, so nothing ever writes UTF-8 lines into it.
SettingsBytes readSettingsBytes(const std::string &path);
