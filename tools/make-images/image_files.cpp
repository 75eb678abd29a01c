/*
 * Builds every generated file in memory and writes the files below an output folder. Button faces
 * become bare DIBs, picture buttons become .bmp files, and icons become PNGs. renderAll fills the
 * list in a fixed order: faces, then pictures, then icons. writeAll writes the files in that order
 * and stops at the first failure, so files written before it stay on disk.
 */
#include "image_files.h"

#include "dib.h"
#include "faces.h"
#include "key_caps.h"
#include "mast_icon.h"
#include "resource_paths.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace telequill::images {
namespace {

// The PNG is written into a byte array through a QBuffer, so it joins the list like the bitmaps.
QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// Each image at 1x, then at 2x for screens with a device pixel ratio of 2.
constexpr int Scales[] = {1, 2};

// The name the program loads the image of that scale by.
QString scaledName(const QString &name, int scale)
{
    // Only scale 1 keeps the plain name; any other scale takes the double-resolution path.
    return scale == 1 ? name : resources::doubleResolutionPath(name);
}

void addFaces(QList<ImageFile> &files)
{
    for (const int scale : Scales) {
        // The normal face is encoded once per scale and its bytes are reused for KEYDOWN.
        const QByteArray normal = encodeDib24(drawKeyNormal(scale));
        files.append({u"faces/"_s + scaledName(u"KEYNORMAL"_s, scale), normal});
        files.append(
            {u"faces/"_s + scaledName(u"KEYHOVER"_s, scale), encodeDib24(drawKeyHover(scale))});
        // A held key looks like one at rest.
        files.append({u"faces/"_s + scaledName(u"KEYDOWN"_s, scale), normal});
    }
}

void addPictures(QList<ImageFile> &files)
{
    // The scale is the outer loop, so all 1x pictures come before all 2x ones.
    for (const int scale : Scales) {
        for (const KeyCapStyle &style : keyCapStyles())
            files.append({u"pictures/"_s + scaledName(style.fileName, scale),
                encodeBmpFile24(drawKeyCap(style, scale))});
    }
}

void addIcons(QList<ImageFile> &files)
{
    // Icons get one file per size and no 2x variant.
    for (const int size : resources::IconSizes)
        files.append({u"icons/telequill-%1.png"_s.arg(size), encodePng(drawMastIcon(size))});
}

bool writeOne(const QString &path, const QByteArray &bytes, QString *error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = u"cannot create the folder of %1"_s.arg(path);
        return false;
    }
    QSaveFile file(path);
    // All three steps must succeed. QSaveFile replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = u"%1: %2"_s.arg(path, file.errorString());
    return false;
}

} // namespace

QList<ImageFile> renderAll()
{
    QList<ImageFile> files;
    addFaces(files);
    addPictures(files);
    addIcons(files);
    return files;
}

bool writeAll(const QString &outputDir, const QList<ImageFile> &files, QString *error)
{
    for (const ImageFile &file : files) {
        // The first failing file ends the loop, and `error` holds the message set by writeOne.
        if (!writeOne(outputDir + u'/' + file.path, file.bytes, error))
            return false;
    }
    return true;
}

} // namespace telequill::images
