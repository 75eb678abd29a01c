#include "settings_file.h"

#include "ini_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

qint64 nowNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A line break would end the line early and let the rest of the value stand
// in the file as keys or sections of its own.
void refuseLineBreaks(const QString &path, const SettingsEntry &entry)
{
    if (holdsLineBreak(entry.section) || holdsLineBreak(entry.key) || holdsLineBreak(entry.value))
        throw SettingsWriteError(u"Unable to write to %1: the value of %2 holds a line break"_s.arg(
            QDir::toNativeSeparators(path), entry.key));
}

} // namespace

SettingsWriteError::SettingsWriteError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

SettingsFile::SettingsFile(QString fullPath, qint64 racyWindowNs)
    : m_path(std::move(fullPath))
    , m_encodedPath(QFile::encodeName(m_path))
    , m_racyWindowNs(racyWindowNs)
{
}

SettingsFile::FileIdentity SettingsFile::identityOf(const QByteArray &encodedPath)
{
    struct stat info { };
    if (::stat(encodedPath.constData(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
        nanoseconds(info.st_ctim)};
}

// Timestamps advance in steps of the kernel's coarse clock (and of seconds
// on some file systems): a file rewritten in place, at the same size, within
// one step of being read would look unchanged. Bytes read that close to the
// file's last change are therefore never trusted for a later read.
const std::optional<QByteArray> &SettingsFile::currentBytes() const
{
    const FileIdentity identity = identityOf(m_encodedPath);
    const bool trusted = m_cachedIdentity && *m_cachedIdentity == identity
        && m_cachedAtNs - identity.changedNs > m_racyWindowNs;
    if (!trusted) {
        m_cachedAtNs = nowNs();
        m_cachedBytes = identity.exists ? readAll(m_path) : std::nullopt;
        m_cachedIdentity = identity;
        m_lastRead.reset();
    }
    return m_cachedBytes;
}

QString SettingsFile::readString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return readStrings(section, {{key, defaultValue}}).front();
}

QStringList SettingsFile::readStrings(const QString &section, const QList<KeyDefault> &keys) const
{
    const auto &file = currentBytes();
    // The same keys again from the same bytes (the sender asks before every
    // packet): parsing and converting them again would give the same answer.
    if (m_lastRead && m_lastRead->section == section && m_lastRead->keys == keys)
        return m_lastRead->values;
    const QByteArray sectionName = section.toLocal8Bit();
    QStringList values;
    values.reserve(keys.size());
    for (const KeyDefault &key : keys) {
        const auto value
            = file ? ini::readValue(*file, sectionName, key.key.toLocal8Bit()) : std::nullopt;
        values << (value ? QString::fromLocal8Bit(*value).left(MaxValueLength) : key.defaultValue);
    }
    m_lastRead = StringsRead {section, keys, values};
    return values;
}

bool SettingsFile::contains(const QString &section, const QString &key) const
{
    const auto &file = currentBytes();
    return file && ini::readValue(*file, section.toLocal8Bit(), key.toLocal8Bit());
}

std::optional<QString> SettingsFile::readProblem() const
{
    const char *name = m_encodedPath.constData();
    struct stat info { };
    if (::stat(name, &info) != 0 && errno == ENOENT)
        return std::nullopt;
    int reason = 0;
    if (S_ISDIR(info.st_mode)) {
        reason = EISDIR;
    } else if (const int fd = ::open(name, O_RDONLY | O_CLOEXEC); fd < 0) {
        reason = errno;
    } else {
        ::close(fd);
        return std::nullopt;
    }
    return u"Unable to read %1: %2"_s.arg(
        QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(std::strerror(reason)));
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings({{section, key, value}});
}

void SettingsFile::writeStrings(const QList<SettingsEntry> &entries)
{
    for (const SettingsEntry &entry : entries)
        refuseLineBreaks(m_path, entry);

    const QString failure = u"Unable to write to %1"_s.arg(QDir::toNativeSeparators(m_path));
    const bool exists = QFileInfo::exists(m_path);
    const std::optional<QByteArray> old = exists ? readAll(m_path) : QByteArray();
    if (!old) // writing on would lose whatever the file holds
        throw SettingsWriteError(failure);

    QByteArray updated = *old;
    for (const SettingsEntry &entry : entries) {
        updated = ini::withValue(updated, entry.section.toLocal8Bit(), entry.key.toLocal8Bit(),
            entry.value.toLocal8Bit());
    }
    if (exists && updated == *old)
        return;

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        throw SettingsWriteError(failure);
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(updated) != updated.size() || !out.commit())
        throw SettingsWriteError(failure);
}
