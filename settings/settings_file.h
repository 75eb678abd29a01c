#pragma once

#include "settings_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A settings write that did not happen; the message is for the user.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string &message);
};

inline constexpr char SettingsFileName[] = "Telequill.ini";

// One value to store: section, key and text (UTF-8).
struct SettingsEntry {
    std::string section;
    std::string key;
    std::string value;
    friend bool operator==(const SettingsEntry &, const SettingsEntry &) = default;
};

// The INI file of the program's settings. Every read sees the file as it is
// on disk now; the bytes are kept only while the file provably has not
// changed since they were read, so a send costs one stat() instead of a read.
// Texts are UTF-8; values read are cut to MaxValueLength and bytes that are
// no UTF-8 read as U+FFFD (see value_text.h).
class SettingsFile {
public:
    // Bytes read within racyWindowNs of the file's last change are not
    // reused (see the source); tests shrink the window to reach the cache.
    static constexpr std::int64_t DefaultRacyWindowNs = 2'000'000'000;
    explicit SettingsFile(std::string fullPath, std::int64_t racyWindowNs = DefaultRacyWindowNs);

    const std::string &path() const { return m_path; }

    // The stored value (also when empty), else the default. Never fails: a
    // missing or unreadable file gives the default.
    std::string readString(
        std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Several keys of one section, each with its default, from one look at
    // the file; what the sender reads before every packet.
    struct KeyDefault {
        std::string key;
        std::string defaultValue;
        friend bool operator==(const KeyDefault &, const KeyDefault &) = default;
    };
    std::vector<std::string> readStrings(
        std::string_view section, const std::vector<KeyDefault> &keys) const;
    // The same, with nothing for a key the file does not store (or when the
    // file is missing or cannot be read).
    std::vector<std::optional<std::string>> readStoredStrings(
        std::string_view section, const std::vector<std::string> &keys) const;
    // Whether the file stores the key, even with an empty value.
    bool contains(std::string_view section, std::string_view key) const;

    // "Unable to read <path>: <reason>" when something is at the path but
    // cannot be read: no permission, not a regular file (a folder, a FIFO,
    // a device), UTF-16 text. Nothing when the file is readable or absent.
    std::optional<std::string> readProblem() const;
    // Whether something is at the path now, readable or not.
    bool exists() const;

    // Both replace the whole file at once, so a crash or a full disk leaves
    // the old file or the new one, never half of one; the folder is made
    // when missing. writeStrings stores every entry in one write, and writes
    // nothing when the file already holds them all. A file that cannot be
    // read is never written. Throw SettingsWriteError.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeStrings(const std::vector<SettingsEntry> &entries);

    // In UTF-16 code units, as the window's text fields count.
    static constexpr std::size_t MaxValueLength = 2047;

private:
    // The last readStrings() answer, kept as long as the bytes it came from.
    struct StringsRead {
        std::string section;
        std::vector<std::string> keys;
        std::vector<std::optional<std::string>> values;
    };

    const SettingsBytes &currentRead() const;

    std::string m_path;
    std::int64_t m_racyWindowNs;
    mutable SettingsBytes m_cachedRead;
    mutable std::int64_t m_cachedAtNs = 0;
    mutable std::optional<StringsRead> m_lastRead;
};
