#include "caption_font.h"

#include "resource_paths.h"

#include <QFontDatabase>
#include <QResource>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

constexpr int CaptionPointSize = 10;
const QString CaptionFamily = u"Liberation Sans"_s;

// The face is read straight from the program's own resources, which are
// stored uncompressed, so the font database gets the bytes without a copy.
QString registerCaptionFace()
{
    const QResource resource(telequill::resources::CaptionFontFile);
    const QByteArray bytes = resource.uncompressedData(); // no copy when stored uncompressed
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning("Telequill: the keyboard's caption font could not be loaded; keys may be "
                 "laid out wider with the system's fonts");
        return CaptionFamily;
    }
    return families.front();
}

} // namespace

QFont keyboardCaptionFont()
{
    static const QString family = registerCaptionFace();
    QFont font(family, CaptionPointSize, QFont::Bold);
    // Fixed hinting: the desktop's hinting setting would otherwise round the
    // advances differently from one machine to the next.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
