#include "settings_file.h"

#include "ini_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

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

} // namespace

SettingsWriteError::SettingsWriteError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

SettingsFile::SettingsFile(QString fullPath)
    : m_path(std::move(fullPath))
{
}

QString SettingsFile::pathBesideExecutable()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(SettingsFileName));
}

QString SettingsFile::readString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto file = readAll(m_path);
    if (!file)
        return defaultValue;
    const auto value = ini::readValue(*file, section.toLocal8Bit(), key.toLocal8Bit());
    if (!value)
        return defaultValue;
    return QString::fromLocal8Bit(*value).left(MaxValueLength);
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would end the line early and let the rest of the value
    // stand in the file as keys or sections of its own.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value))
        throw SettingsWriteError(u"Unable to write to %1: the value of %2 holds a line break"_s
                                     .arg(QDir::toNativeSeparators(m_path), key));

    const QString failure = u"Unable to write to %1"_s.arg(QDir::toNativeSeparators(m_path));
    QByteArray old;
    if (QFile::exists(m_path)) {
        const auto file = readAll(m_path);
        if (!file) // writing on would lose whatever the file holds
            throw SettingsWriteError(failure);
        old = *file;
    }
    const QByteArray updated
        = ini::withValue(old, section.toLocal8Bit(), key.toLocal8Bit(), value.toLocal8Bit());

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(updated) != updated.size() || !out.commit())
        throw SettingsWriteError(failure);
}
