#include "virtual_keyboard.h"

#include "button_image.h"
#include "dib_face.h"
#include "resource_paths.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kDefaultSize(845, 305);

QString CaptionText(std::string_view Caption)
{
    return QString::fromLatin1(Caption.data(), static_cast<qsizetype>(Caption.size()));
}

// The pixel under the pointer; positions can be fractional on scaled screens.
TVKPoint PixelAt(const QMouseEvent *Event)
{
    const QPointF p = Event->position();
    return {
        static_cast<std::int32_t>(std::floor(p.x())), static_cast<std::int32_t>(std::floor(p.y()))};
}

} // namespace

TSVirtualKeyboard::TSVirtualKeyboard(QWidget *Parent)
    : QWidget(Parent)
    , FButtonNormal(LoadDibResource(telequill::resources::kKeyNormal))
    , FButtonHover(LoadDibResource(telequill::resources::kKeyHover))
    , FButtonDown(LoadDibResource(telequill::resources::kKeyDown))
{
    setFont(QFont(u"Arial"_s, 10, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Every paint covers the control with the whole keyboard image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultSize);

    FModel.SetOnButtonDown([this](TVKButton Button) { Q_EMIT OnButtonDown(Button); });
    FModel.SetOnUserDone([this] { Q_EMIT OnUserDone(); });
    FModel.SetOnShiftChanged([this] { BuildButtonImages(); });

    BuildButtonImages();
    FDirty = true;
}

void TSVirtualKeyboard::SetButtonNormal(const QImage &Value)
{
    SetFace(FButtonNormal, Value);
}
void TSVirtualKeyboard::SetButtonHover(const QImage &Value)
{
    SetFace(FButtonHover, Value);
}
void TSVirtualKeyboard::SetButtonDown(const QImage &Value)
{
    SetFace(FButtonDown, Value);
}

void TSVirtualKeyboard::SetFace(QImage &Face, const QImage &Value)
{
    if (Value.cacheKey() == Face.cacheKey())
        return;
    Face = Value; // implicitly shared: later changes to Value detach from it
    BuildButtonImages();
    FDirty = true;
}

QSize TSVirtualKeyboard::sizeHint() const
{
    if (FModel.KeyboardWidth() == 0)
        return kDefaultSize;
    return {FModel.KeyboardWidth(), FModel.KeyboardHeight()};
}

TVKRect TSVirtualKeyboard::ButtonRect(TVKButton Button) const
{
    const TVKKey *key = FModel.KeyOf(Button);
    return key ? key->Rect : TVKRect {};
}

const QImage &TSVirtualKeyboard::ButtonImage(TVKButton Button, TVKKeyState State) const
{
    return FButtonImages[Button][State];
}

// Caption rendering happens only here: at start, on shift and on face writes.
void TSVirtualKeyboard::BuildButtonImages()
{
    FModel.ForEachPlaced([this](TVKButton Button, const TVKKey &) {
        const QString caption = CaptionText(FModel.GetCaption(Button));
        TButtonImages &images = FButtonImages[Button];
        images[ksNormal] = BuildButtonImage(FButtonNormal, caption, font());
        images[ksHover] = BuildButtonImage(FButtonHover, caption, font());
        images[ksDown] = BuildButtonImage(FButtonDown, caption, font());
    });
}

// Places the buttons and draws each in its state over the button colour; the
// images' transparent pixels let that colour show through.
void TSVirtualKeyboard::Compose()
{
    FModel.Place([this](TVKButton Button, TVKKeyState State) {
        const QImage &image = FButtonImages[Button][State];
        return TVKSize {image.width(), image.height()};
    });
    QImage composed(size(), QImage::Format_RGB32);
    if (!composed.isNull()) {
        composed.fill(palette().color(QPalette::Button));
        QPainter painter(&composed);
        FModel.ForEachPlaced([&](TVKButton Button, const TVKKey &Key) {
            painter.drawImage(Key.Rect.Left, Key.Rect.Top, FButtonImages[Button][Key.State]);
        });
    }
    FImage = composed;
    resize(FModel.KeyboardWidth(), FModel.KeyboardHeight());
    FDirty = false;
}

// After each handled pointer message: compose now and show it at once, so a
// press is drawn as soon as the OnButtonDown receivers return.
void TSVirtualKeyboard::Refresh()
{
    FDirty = true;
    Compose();
    repaint();
}

void TSVirtualKeyboard::paintEvent(QPaintEvent *)
{
    if (FDirty)
        Compose();
    QPainter painter(this);
    painter.drawImage(0, 0, FImage);
}

void TSVirtualKeyboard::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(Event);
    FModel.PointerDown(PixelAt(Event));
    Refresh();
}

void TSVirtualKeyboard::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(Event);
    FModel.PointerUp(PixelAt(Event));
    Refresh();
}

// Qt grabs the mouse for the widget while a button is held; with the left
// button down a move changes nothing, so dragging over other keys does nothing.
void TSVirtualKeyboard::mouseMoveEvent(QMouseEvent *Event)
{
    if (Event->buttons().testFlag(Qt::LeftButton))
        return;
    FModel.PointerMove(PixelAt(Event));
    Refresh();
}

// QWidget's default turns the second press of a double click into another
// press, which would type the key twice; here it is no press at all.
void TSVirtualKeyboard::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(Event);
}
