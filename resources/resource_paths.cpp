/*
 * Derives resource paths: the @2x variant of an image path, and each icon PNG path by size.
 */
#include "resource_paths.h"

using namespace Qt::StringLiterals;

namespace telequill::resources {

QString doubleResolutionPath(const QString &path)
{
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.indexOf(u'.', name);
    return dot < 0 ? path + u"@2x"_s : path.left(dot) + u"@2x"_s + path.mid(dot);
}

QString iconFile(int size)
{
    return u":/icons/telequill-%1.png"_s.arg(size);
}

QStringList iconFiles()
{
    QStringList files;
    for (const int size : IconSizes)
        files.append(iconFile(size));
    return files;
}

} // namespace telequill::resources
