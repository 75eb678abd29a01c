#include "settings_location.h"

#include "settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString userConfigDir(const SettingsPlaces &places)
{
    // Relative values are to be ignored, as for any XDG base directory.
    if (!places.xdgConfigHome.isEmpty() && QDir::isAbsolutePath(places.xdgConfigHome))
        return places.xdgConfigHome;
    return places.homeDir + u"/.config"_s;
}

// access() rather than the permission bits: it also answers "no" for a
// read-only mount, where even root cannot write.
bool writableDir(const QString &dir)
{
    return ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString chooseSettingsPath(const SettingsPlaces &places)
{
    const QString fileName = QString::fromLatin1(SettingsFileName);
    if (places.besideFileExists || places.executableDirWritable)
        return places.executableDir + u'/' + fileName;
    return QDir::cleanPath(userConfigDir(places) + u"/telequill/"_s + fileName);
}

SettingsPlaces probeSettingsPlaces()
{
    SettingsPlaces places;
    places.executableDir = QCoreApplication::applicationDirPath();
    const QFileInfo beside(places.executableDir + u'/' + QString::fromLatin1(SettingsFileName));
    // Anything by that name counts, even a folder: it is then reported as
    // unreadable instead of being silently passed over.
    places.besideFileExists = beside.exists() || beside.isSymLink();
    places.executableDirWritable = writableDir(places.executableDir);
    places.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    places.homeDir = QDir::homePath();
    return places;
}

QString settingsPathInUse()
{
    return chooseSettingsPath(probeSettingsPlaces());
}
