#pragma once

#include "settings_bytes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A settings write that did not happen; the message is for the user.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const QString &message);
};

inline constexpr char SettingsFileName[] = "Telequill.ini";

// One value to store: section, key and text.
struct SettingsEntry {
    QString section;
    QString key;
    QString value;
};

// The INI file of the program's settings. Every read sees the file as it is
// on disk now; the bytes are kept only while the file provably has not
// changed since they were read, so a send costs one stat() instead of a read.
class SettingsFile {
public:
    // Bytes read within racyWindowNs of the file's last change are not
    // reused (see the source); tests shrink the window to reach the cache.
    static constexpr qint64 DefaultRacyWindowNs = 2'000'000'000;
    explicit SettingsFile(QString fullPath, qint64 racyWindowNs = DefaultRacyWindowNs);

    const QString &path() const { return m_path; }

    // The stored value (also when empty), else the default. Never fails: a
    // missing or unreadable file gives the default.
    QString readString(
        const QString &section, const QString &key, const QString &defaultValue) const;
    // Several keys of one section, each with its default, from one look at
    // the file; what the sender reads before every packet.
    struct KeyDefault {
        QString key;
        QString defaultValue;
        friend bool operator==(const KeyDefault &, const KeyDefault &) = default;
    };
    QStringList readStrings(const QString &section, const QList<KeyDefault> &keys) const;
    // The same, with nothing for a key the file does not store (or when the
    // file is missing or cannot be read).
    QList<std::optional<QString>> readStoredStrings(
        const QString &section, const QStringList &keys) const;
    // Whether the file stores the key, even with an empty value.
    bool contains(const QString &section, const QString &key) const;

    // "Unable to read <path>: <reason>" when something is at the path but
    // cannot be read: no permission, not a regular file (a folder, a FIFO,
    // a device), UTF-16 text. Nothing when the file is readable or absent.
    std::optional<QString> readProblem() const;
    // Whether something is at the path now, readable or not.
    bool exists() const;

    // Both replace the whole file at once, so a crash or a full disk leaves
    // the old file or the new one, never half of one; the folder is made
    // when missing. writeStrings stores every entry in one write, and writes
    // nothing when the file already holds them all. A file that cannot be
    // read is never written. Throw SettingsWriteError.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeStrings(const QList<SettingsEntry> &entries);

    static constexpr qsizetype MaxValueLength = 2047;

private:
    // The last readStrings() answer, kept as long as the bytes it came from.
    struct StringsRead {
        QString section;
        QStringList keys;
        QList<std::optional<QString>> values;
    };

    const SettingsBytes &currentRead() const;

    QString m_path;
    QByteArray m_encodedPath;
    qint64 m_racyWindowNs;
    mutable SettingsBytes m_cachedRead;
    mutable qint64 m_cachedAtNs = 0;
    mutable std::optional<StringsRead> m_lastRead;
};
