#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace telequill::images {

// One generated file: its path below the output directory and its bytes.
struct ImageFile {
    QString path;
    QByteArray bytes;
};

// Draws and encodes every image of the program. Needs a QGuiApplication
// and the caption font.
QList<ImageFile> renderAll();

// Writes each file below `outputDir`, making folders as needed.
bool writeAll(const QString &outputDir, const QList<ImageFile> &files, QString *error);

} // namespace telequill::images
