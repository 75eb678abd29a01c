#pragma once

#include <QString>

#include <stdexcept>

// A settings write that did not happen; the message is for the user.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const QString &message);
};

inline constexpr char SettingsFileName[] = "Telequill.ini";

// The INI file of the program's settings. Holds only the path: every read
// looks at the file as it is now, every write changes it at once.
class SettingsFile {
public:
    explicit SettingsFile(QString fullPath);

    // The file beside the running executable.
    static QString pathBesideExecutable();

    const QString &path() const { return m_path; }

    // The stored value (also when empty), else the default. Never fails.
    QString readString(
        const QString &section, const QString &key, const QString &defaultValue) const;
    // Replaces the whole file at once, so a crash or a full disk leaves the
    // old file or the new one, never half of one. Throws SettingsWriteError.
    void writeString(const QString &section, const QString &key, const QString &value);

    static constexpr qsizetype MaxValueLength = 2047;

private:
    QString m_path;
};
