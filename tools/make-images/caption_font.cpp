#include "caption_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace telequill::images {
namespace {

const QString CaptionFamily = u"Liberation Sans"_s;
const QString FallbackFamily = u"Arial"_s;
const QString BoldFile = u"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"_s;

} // namespace

bool loadCaptionFont(QString *error)
{
    // When the file is elsewhere, the system font configuration may still know it.
    QFontDatabase::addApplicationFont(BoldFile);
    const QString family = QFontInfo(captionFont(12)).family();
    if (family == CaptionFamily || family == FallbackFamily)
        return true;
    *error = u"caption font \"%1\" not found (got \"%2\"); install fonts-liberation"_s.arg(
        CaptionFamily, family);
    return false;
}

QFont captionFont(qreal pixelSize)
{
    QFont font;
    font.setFamilies({CaptionFamily, FallbackFamily});
    font.setPixelSize(qRound(pixelSize));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPainterPath centredText(const QString &text, const QFont &font, const QRectF &box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Put the ink's top-left corner on a pixel boundary: straight stems and
    // the cap line then stay sharp instead of smearing over two pixels.
    const QRectF ink = path.boundingRect();
    const qreal left = std::round(box.center().x() - ink.width() / 2);
    const qreal top = std::round(box.center().y() - ink.height() / 2);
    return path.translated(left - ink.left(), top - ink.top());
}

} // namespace telequill::images
