#include "resource_paths.h"

using namespace Qt::StringLiterals;

namespace telequill::resources {

QStringList iconFiles()
{
    QStringList files;
    for (const int size : {16, 32, 48, 64, 128, 256})
        files.append(u":/icons/telequill-%1.png"_s.arg(size));
    return files;
}

} // namespace telequill::resources
