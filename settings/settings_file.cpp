#include "settings_file.h"

#include "ini_document.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

qint64 nowNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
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

// Timestamps advance in steps of the kernel's coarse clock (and of seconds
// on some file systems): a file rewritten in place, at the same size, within
// one step of being read would look unchanged. Bytes read that close to the
// file's last change are therefore never trusted for a later read.
const SettingsBytes &SettingsFile::currentRead() const
{
    const FileIdentity identity = statIdentity(m_encodedPath);
    // A file that was not there and still is not needs no second look:
    // without this, every packet sent without a settings file would pay for
    // a failed open and a new parse.
    const bool stillAbsent
        = m_cachedRead.status == SettingsBytes::Status::Absent && !identity.exists;
    const bool trusted = stillAbsent
        || (m_cachedRead.status == SettingsBytes::Status::Read && m_cachedRead.identity == identity
            && m_cachedAtNs - identity.changedNs > m_racyWindowNs);
    if (!trusted) {
        m_cachedAtNs = nowNs();
        m_cachedRead = readSettingsBytes(m_encodedPath);
        m_lastRead.reset();
    }
    return m_cachedRead;
}

QString SettingsFile::readString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return readStrings(section, {{key, defaultValue}}).front();
}

QStringList SettingsFile::readStrings(const QString &section, const QList<KeyDefault> &keys) const
{
    QStringList names;
    names.reserve(keys.size());
    for (const KeyDefault &key : keys)
        names << key.key;
    const QList<std::optional<QString>> stored = readStoredStrings(section, names);
    QStringList values;
    values.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        values << stored[i].value_or(keys[i].defaultValue);
    return values;
}

QList<std::optional<QString>> SettingsFile::readStoredStrings(
    const QString &section, const QStringList &keys) const
{
    const SettingsBytes &file = currentRead();
    // The same keys again from the same bytes (the sender asks before every
    // packet): parsing and converting them again would give the same answer.
    if (m_lastRead && m_lastRead->section == section && m_lastRead->keys == keys)
        return m_lastRead->values;
    const QByteArray sectionName = section.toLocal8Bit();
    QList<std::optional<QString>> values;
    values.reserve(keys.size());
    for (const QString &key : keys) {
        const auto value = file.status == SettingsBytes::Status::Read
            ? ini::readValue(file.bytes, sectionName, key.toLocal8Bit())
            : std::nullopt;
        values << (value ? std::optional(QString::fromLocal8Bit(*value).left(MaxValueLength))
                         : std::nullopt);
    }
    m_lastRead = StringsRead {section, keys, values};
    return values;
}

bool SettingsFile::contains(const QString &section, const QString &key) const
{
    return readStoredStrings(section, {key}).front().has_value();
}

std::optional<QString> SettingsFile::readProblem() const
{
    const SettingsBytes &file = currentRead();
    if (file.status != SettingsBytes::Status::Unreadable)
        return std::nullopt;
    return u"Unable to read %1: %2"_s.arg(QDir::toNativeSeparators(m_path), file.reason);
}

bool SettingsFile::exists() const
{
    return currentRead().status != SettingsBytes::Status::Absent;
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
    // A fresh look, not the kept one: what is written must build on the
    // file as it is now. Writing over one that cannot be read would lose it.
    const SettingsBytes current = readSettingsBytes(m_encodedPath);
    if (current.status == SettingsBytes::Status::Unreadable)
        throw SettingsWriteError(failure);
    const bool exists = current.status == SettingsBytes::Status::Read;

    QByteArray updated = current.bytes;
    for (const SettingsEntry &entry : entries) {
        updated = ini::withValue(updated, entry.section.toLocal8Bit(), entry.key.toLocal8Bit(),
            entry.value.toLocal8Bit());
    }
    if (exists && updated == current.bytes)
        return;

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        throw SettingsWriteError(failure);
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(updated) != updated.size() || !out.commit())
        throw SettingsWriteError(failure);
}
