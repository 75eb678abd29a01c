/*
 * Drives TSVirtualKeyboard with Qt mouse events sent directly and reads back its composed keyboard
 * image. The fixture installs three faces with body colours that differ, so the colour at a fixed
 * point in a key's body shows which state's face was drawn. A first pointer move composes the
 * image and places the keys. Tests cover default faces and font, widths that follow the captions,
 * and transparency taken from the face's bottom-left pixel. They also cover the order of the
 * signal and the recomposition, which mouse buttons count, and how the face setters copy and
 * rebuild.
 */
#include "test_app.h"
#include "test_faces.h"
#include "virtual_keyboard.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QRgb kNormalBody = qRgb(0, 85, 135);
const QRgb kHoverBody = qRgb(84, 169, 214);
const QRgb kDownBody = qRgb(150, 20, 20);

// Integer midpoint of a rect; because Right and Bottom lie outside the key, it lands inside any
// placed button.
QPoint Centre(const TVKRect &R)
{
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// Local and global positions come from the same point. sendEvent delivers at once, so the widget
// has handled the event when Send returns.
void Send(
    QWidget &Widget, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held)
{
    QMouseEvent event(
        Type, QPointF(At), Widget.mapToGlobal(QPointF(At)), Button, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(&Widget, &event);
}

// A keyboard whose three faces have bodies of distinct colours, composed once.
class VirtualKeyboard : public ::testing::Test {
protected:
    VirtualKeyboard()
    {
        // Distinct body colours let BodyOnScreen tell which state's face a key shows. The faces'
        // white background is their bottom-left colour.
        Kb.SetButtonNormal(MakeFace(kNormalBody));
        Kb.SetButtonHover(MakeFace(kHoverBody));
        Kb.SetButtonDown(MakeFace(kDownBody));
        QObject::connect(&Kb, &TSVirtualKeyboard::OnButtonDown, &Kb,
            [this](TVKButton Button) { Events.push_back(Button); });
        MoveTo({1, 1}); // a handled pointer message: composes and places
    }

    QPoint At(TVKButton Button) const { return Centre(Kb.ButtonRect(Button)); }
    void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton)
    {
        Send(Kb, QEvent::MouseButtonPress, P, B, B);
    }
    void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton)
    {
        // After a release nothing is held, so the held set is NoButton while the event still names
        // the released button.
        Send(Kb, QEvent::MouseButtonRelease, P, B, Qt::NoButton);
    }
    void MoveTo(QPoint P, Qt::MouseButtons Held = Qt::NoButton)
    {
        Send(Kb, QEvent::MouseMove, P, Qt::NoButton, Held);
    }
    void Click(TVKButton Button)
    {
        Press(At(Button));
        Release(At(Button));
    }
    TVKKeyState StateOf(TVKButton Button) const { return Kb.Model().KeyOf(Button)->State; }
    // Colour shown on the key's body, away from its caption.
    QRgb BodyOnScreen(TVKButton Button) const
    {
        const TVKRect r = Kb.ButtonRect(Button);
        // kBodyProbe (8,13) lies inside the face body at x 6-39, y 11-34, so this pixel shows the
        // body colour of whichever face was composed.
        return Kb.KeyboardImage().pixel(r.Left + kBodyProbe.x(), r.Top + kBodyProbe.y());
    }
    std::map<TVKButton, TVKRect> AllRects() const
    {
        std::map<TVKButton, TVKRect> rects;
        Kb.Model().ForEachPlaced(
            [&](TVKButton Button, const TVKKey &Key) { rects[Button] = Key.Rect; });
        return rects;
    }

    // Members are built in declaration order, so the application exists before the widget Kb.
    QApplication &App = EnsureApp(); // before the widget below
    TSVirtualKeyboard Kb;
    std::vector<TVKButton> Events;
};

int CaptionWidth(const TSVirtualKeyboard &Kb, const QString &Caption)
{
    // Measures with the widget's font on a 1 x 1 image, giving the caption advance that the width
    // rule adds 20 to.
    QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(Kb.font(), &device).horizontalAdvance(Caption);
}

TEST(VirtualKeyboardDefaults, FacesFromResourcesAndHandCursor)
{
    EnsureApp();
    TSVirtualKeyboard kb;
    // The default faces are 46 wide, yet the image for the one-character "Q" is 45 wide, so a
    // button image's width follows the caption rule and not the face.
    EXPECT_EQ(kb.ButtonNormal().size(), QSize(46, 45));
    EXPECT_EQ(kb.ButtonHover().size(), QSize(46, 45));
    EXPECT_EQ(kb.ButtonDown().size(), QSize(46, 45));
    EXPECT_EQ(kb.ButtonImage(vkbQ, ksHover).size(), QSize(45, 45));
    EXPECT_EQ(kb.size(), QSize(845, 305));
    EXPECT_EQ(kb.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(kb.hasMouseTracking());
    EXPECT_EQ(kb.font().family(), u"Arial"_s);
    EXPECT_TRUE(kb.font().bold());
    EXPECT_EQ(kb.font().pointSize(), 10);
    EXPECT_EQ(kb.ButtonRect(vkbQ), TVKRect {}); // nothing placed before the first composition
}

// First composition fills the size the host gave (845 x 305); the control
// then takes the computed size, which the next composition uses.
TEST(VirtualKeyboardDefaults, SizesItselfToItsButtons)
{
    EnsureApp();
    TSVirtualKeyboard kb;
    kb.resize(845, 305);
    (void)kb.grab(); // paint: composes while dirty
    EXPECT_EQ(kb.KeyboardImage().size(), QSize(845, 305));
    const TVKRect exitRect = kb.ButtonRect(vkbexit);
    int width = 0;
    // These are the last buttons of the four rows; the widest right edge plus the 2 px gap is the
    // width the control takes.
    for (TVKButton last : {vkbprech, vkbInfo, vkbright, vkbexit})
        width = std::max(width, kb.ButtonRect(last).Right + 2);
    EXPECT_EQ(kb.size(), QSize(width, 305));
    EXPECT_EQ(exitRect.Top, 155);
    EXPECT_EQ(exitRect.Bottom, 200);
    // The width depends on the installed fonts, so it is printed and recorded rather than checked
    // against a fixed number.
    std::printf("[ keyboard size with installed fonts: %d x %d ]\n", kb.width(), kb.height());
    ::testing::Test::RecordProperty("KeyboardWidth", kb.width());

    // A pointer move composes again at the new size, so the image now matches the widget.
    Send(kb, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(kb.KeyboardImage().size(), kb.size());
    EXPECT_EQ(kb.sizeHint(), kb.size());
}

TEST_F(VirtualKeyboard, ImageWidthsFollowTheCaptions)
{
    Kb.Model().ForEachPlaced([&](TVKButton Button, const TVKKey &) {
        const QString caption = QString::fromLatin1(Kb.Model().GetCaption(Button));
        // Same rule as the model tests: a caption under two characters gives 45, longer ones the
        // measured caption plus 20, and all three states' images have that size.
        const int width = caption.size() < 2 ? 45 : CaptionWidth(Kb, caption) + 20;
        for (TVKKeyState state : {ksNormal, ksHover, ksDown})
            EXPECT_EQ(Kb.ButtonImage(Button, state).size(), QSize(width, 45))
                << caption.toStdString();
    });
    // The blanks count: "    Shift    " is wider than "Shift".
    EXPECT_GT(Kb.ButtonImage(vkbShift, ksNormal).width(), CaptionWidth(Kb, u"Shift"_s) + 20);
}

TEST_F(VirtualKeyboard, ComposesFacesOverTheButtonColour)
{
    const QRgb background = Kb.palette().color(QPalette::Button).rgb();
    const TVKRect a = Kb.ButtonRect(vkbA);
    // White is the face's bottom-left colour, so it is dropped and the palette's Button colour
    // shows through. a.Right is outside the key, in the gap.
    EXPECT_EQ(Kb.KeyboardImage().pixel(2, 2), background); // margin
    EXPECT_EQ(Kb.KeyboardImage().pixel(a.Left + 1, a.Top + 1), background); // face's white
    EXPECT_EQ(Kb.KeyboardImage().pixel(a.Right, a.Top + 20), background); // gap
    EXPECT_EQ(BodyOnScreen(vkbA), kNormalBody);
}

TEST_F(VirtualKeyboard, TransparentColourIsTheBottomLeftPixelExactly)
{
    QImage face = MakeFace(kNormalBody, qRgb(255, 0, 255));
    // Only the exact bottom-left colour is dropped; a pixel one step away in red still shows.
    face.setPixel(2, 2, qRgb(254, 0, 255));
    Kb.SetButtonNormal(face);
    // The setter marks the keyboard dirty, and this handled pointer move composes again.
    MoveTo({1, 1});
    const QRgb background = Kb.palette().color(QPalette::Button).rgb();
    const TVKRect a = Kb.ButtonRect(vkbA);
    EXPECT_EQ(Kb.KeyboardImage().pixel(a.Left + 1, a.Top + 1), background);
    EXPECT_EQ(Kb.KeyboardImage().pixel(a.Left + 2, a.Top + 2), qRgb(254, 0, 255));
}

TEST_F(VirtualKeyboard, HoverAndPressShowTheirFaces)
{
    // Each pointer step recomposes at once. A move shows hover, a press shows down, a release over
    // the key shows hover again, and leaving for the margin shows normal.
    MoveTo(At(vkbA));
    EXPECT_EQ(BodyOnScreen(vkbA), kHoverBody);
    Press(At(vkbA));
    EXPECT_EQ(BodyOnScreen(vkbA), kDownBody);
    Release(At(vkbA));
    EXPECT_EQ(BodyOnScreen(vkbA), kHoverBody);
    MoveTo({2, 2});
    EXPECT_EQ(BodyOnScreen(vkbA), kNormalBody);
}

// The host's receiver runs before the pressed face is composed, and sees the
// buffer already updated; once it returns the pressed face shows at once.
TEST_F(VirtualKeyboard, SignalComesFirstThenThePressedFace)
{
    std::string bufferSeen;
    QRgb bodySeen = 0;
    QObject::connect(&Kb, &TSVirtualKeyboard::OnButtonDown, &Kb, [&](TVKButton) {
        bufferSeen = Kb.Buffer();
        bodySeen = BodyOnScreen(vkbA);
    });
    // Inside the receiver the buffer already holds "a" but the body still shows the normal face.
    // After the receiver returns, the down face is composed and nothing is left dirty.
    Press(At(vkbA));
    EXPECT_EQ(Events, std::vector<TVKButton> {vkbA});
    EXPECT_EQ(bufferSeen, "a");
    EXPECT_EQ(bodySeen, kNormalBody);
    EXPECT_EQ(BodyOnScreen(vkbA), kDownBody);
    EXPECT_FALSE(Kb.IsDirty());
}

TEST_F(VirtualKeyboard, DoubleClickTypesOneCharacter)
{
    const QPoint e = At(vkbE);
    Press(e);
    Release(e);
    // The double-click message adds no character and no event, and the second release leaves "e"
    // hovered.
    Send(Kb, QEvent::MouseButtonDblClick, e, Qt::LeftButton, Qt::LeftButton);
    Release(e);
    EXPECT_EQ(Kb.Buffer(), "e");
    EXPECT_EQ(Events, std::vector<TVKButton> {vkbE});
    EXPECT_EQ(StateOf(vkbE), ksHover);
}

TEST_F(VirtualKeyboard, MovesWhileHeldChangeNothing)
{
    Press(At(vkbA));
    // The cacheKey changes whenever the image is recomposed, so an equal key shows that the held
    // move composed nothing.
    const qint64 composed = Kb.KeyboardImage().cacheKey();
    MoveTo(At(vkbS), Qt::LeftButton);
    EXPECT_EQ(Kb.KeyboardImage().cacheKey(), composed);
    EXPECT_EQ(StateOf(vkbA), ksDown);
    EXPECT_EQ(StateOf(vkbS), ksNormal);
    // Releasing over another button sets the pressed one to rest without hovering "s"; only the
    // later move with nothing held hovers it.
    Release(At(vkbS));
    EXPECT_EQ(StateOf(vkbA), ksNormal);
    EXPECT_EQ(StateOf(vkbS), ksNormal);
    EXPECT_EQ(Kb.Buffer(), "a");
    MoveTo(At(vkbS));
    EXPECT_EQ(StateOf(vkbS), ksHover);
}

TEST_F(VirtualKeyboard, OnlyTheLeftButtonCounts)
{
    // Press, double-click and release with the right and middle buttons must all be ignored.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Press(At(vkbA), button);
        Send(Kb, QEvent::MouseButtonDblClick, At(vkbA), button, button);
        Release(At(vkbA), button);
    }
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Kb.Buffer(), "");
    EXPECT_EQ(StateOf(vkbA), ksNormal);
}

TEST_F(VirtualKeyboard, ShiftChangesCaptionsButNotGeometry)
{
    // Shift swaps captions but keeps every rect. A second Shift restores images equal pixel for
    // pixel, and Shift itself types nothing.
    const auto rects = AllRects();
    const QImage lowerA = Kb.ButtonImage(vkbA, ksNormal);
    const QImage one = Kb.ButtonImage(vkb1, ksHover);
    Click(vkbShift);
    EXPECT_EQ(AllRects(), rects);
    EXPECT_NE(Kb.ButtonImage(vkbA, ksNormal), lowerA);
    EXPECT_NE(Kb.ButtonImage(vkb1, ksHover), one);
    Click(vkbShift);
    EXPECT_EQ(Kb.ButtonImage(vkbA, ksNormal), lowerA);
    EXPECT_EQ(Kb.ButtonImage(vkb1, ksHover), one);
    EXPECT_EQ(Kb.Buffer(), "");
}

TEST_F(VirtualKeyboard, WrittenBufferChangesNothingElse)
{
    // SetBuffer neither dirties the image nor raises an event, and typing appends to the written
    // text.
    Kb.SetBuffer("tv ");
    EXPECT_FALSE(Kb.IsDirty());
    EXPECT_TRUE(Events.empty());
    Click(vkbX);
    EXPECT_EQ(Kb.Buffer(), "tv x");
}

// Pairs a face setter with its getter and with the key state whose button images are built from
// that face.
struct FaceProperty {
    const char *Name;
    void (TSVirtualKeyboard::*Set)(const QImage &);
    const QImage &(TSVirtualKeyboard::*Get)() const;
    TVKKeyState State;
};

class VirtualKeyboardFaces : public VirtualKeyboard,
                             public ::testing::WithParamInterface<FaceProperty> { };

TEST_P(VirtualKeyboardFaces, WriterCopiesRebuildsAndIgnoresTheHeldFace)
{
    const FaceProperty &p = GetParam();
    const qint64 built = Kb.ButtonImage(vkbA, p.State).cacheKey();
    (Kb.*p.Set)((Kb.*p.Get)());
    EXPECT_EQ(Kb.ButtonImage(vkbA, p.State).cacheKey(), built);
    EXPECT_FALSE(Kb.IsDirty());

    // A new face rebuilds that state's images and marks the keyboard dirty. The keyboard keeps its
    // own copy of the face, so editing the caller's image afterwards leaves the held face and the
    // button image as they were.
    QImage face = MakeFace(qRgb(1, 2, 3));
    (Kb.*p.Set)(face);
    EXPECT_NE(Kb.ButtonImage(vkbA, p.State).cacheKey(), built);
    EXPECT_TRUE(Kb.IsDirty());
    face.setPixel(kBodyProbe, qRgb(9, 9, 9)); // the caller's copy, not the held face
    EXPECT_EQ((Kb.*p.Get)().pixel(kBodyProbe), qRgb(1, 2, 3));
    EXPECT_EQ(Kb.ButtonImage(vkbA, p.State).pixel(kBodyProbe), qRgb(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Writers, VirtualKeyboardFaces,
    ::testing::Values(FaceProperty {"Normal", &TSVirtualKeyboard::SetButtonNormal,
                          &TSVirtualKeyboard::ButtonNormal, ksNormal},
        FaceProperty {
            "Hover", &TSVirtualKeyboard::SetButtonHover, &TSVirtualKeyboard::ButtonHover, ksHover},
        FaceProperty {
            "Down", &TSVirtualKeyboard::SetButtonDown, &TSVirtualKeyboard::ButtonDown, ksDown}),
    [](const ::testing::TestParamInfo<FaceProperty> &Info) {
        return std::string(Info.param.Name);
    });

} // namespace
