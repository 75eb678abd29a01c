// Build-time tool: draws the program's button faces, picture buttons and
// window icon and writes them below the folder named on the command line.
// Output is the same, byte for byte, on every run.

#include "caption_font.h"
#include "image_files.h"

#include <QGuiApplication>
#include <QStringList>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &message)
{
    std::cerr << "telequill-make-images: " << message.toStdString() << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs during the build, where there may be no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2)
        return fail(u"usage: telequill-make-images <output-folder>"_s);

    QString error;
    if (!telequill::images::loadCaptionFont(&error))
        return fail(error);
    if (!telequill::images::writeAll(args.at(1), telequill::images::renderAll(), &error))
        return fail(error);
    return 0;
}
