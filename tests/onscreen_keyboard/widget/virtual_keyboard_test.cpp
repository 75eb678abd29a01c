/*
 * Drives the on-screen keyboard widget with synthetic pointer, key, tooltip and leave events and
 * checks what it composes, types and signals. The fixture gives the three faces bodies of distinct
 * colours, so one probe pixel in a key's composed body tells which state that key shows.
 * buttonRect stays empty until the first composition, so the fixture and several tests force one
 * with a handled pointer move or a grab before asking where a key lies. Presses are recorded from
 * buttonPressed in the order they arrive and checked alongside buffer().
 */
#include "event_loop.h"
#include "keyboard_captions.h"
#include "test_faces.h"
#include "virtual_keyboard.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

// Failures name buttons by their ordinal.
void PrintTo(KeyboardButton button, std::ostream *out)
{
    *out << indexOf(button);
}

namespace {

// The three body colours must differ from one another, or stateOf could not tell the states apart.
const QRgb NormalBody = qRgb(0, 85, 135);
const QRgb HoverBody = qRgb(84, 169, 214);
const QRgb DownBody = qRgb(150, 20, 20);

// Integer midpoint used as the point to click or hover, e.g. left 10 and right 55 give x (10 + 55)
// / 2 = 32.
QPoint centre(const KeyRect &rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// press passes the pressed button as held, and release passes none, since the button is already up
// once it is released.
void sendMouseEvent(
    QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(
        type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the event before this returns
    // and a test can read the composed image at once.
    QCoreApplication::sendEvent(&widget, &event);
}

// Every button the keyboard has placed, with its rectangle.
std::map<KeyboardButton, KeyRect> placedRects(const VirtualKeyboard &keyboard)
{
    std::map<KeyboardButton, KeyRect> rects;
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        const auto button = static_cast<KeyboardButton>(i);
        // A rectangle equal to the default KeyRect means the button was not placed, so it is left
        // out; the map keeps buttons in ordinal order, so two maps compare equal only when every
        // placement matches.
        if (const KeyRect r = keyboard.buttonRect(button); r != KeyRect {})
            rects[button] = r;
    }
    return rects;
}

// A keyboard whose three faces have bodies of distinct colours, so the
// composed image tells each key's state; composed once.
class VirtualKeyboardTest : public ::testing::Test {
protected:
    VirtualKeyboardTest()
        : m_keyboard(KeyFaces {makeFace(NormalBody), makeFace(HoverBody), makeFace(DownBody)})
    {
        // Connected before anything is sent, so m_events holds every press of the test from its
        // first event.
        QObject::connect(&m_keyboard, &VirtualKeyboard::buttonPressed, &m_keyboard,
            [this](KeyboardButton button) { m_events.push_back(button); });
        // (1, 1) lies off every key, so the move hovers nothing and every key starts at rest.
        moveTo({1, 1}); // a handled pointer message: composes and places
    }

    QPoint at(KeyboardButton button) const { return centre(m_keyboard.buttonRect(button)); }
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        sendMouseEvent(m_keyboard, QEvent::MouseButtonPress, point, button, button);
    }
    void release(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        sendMouseEvent(m_keyboard, QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    }
    void moveTo(QPoint point, Qt::MouseButtons held = Qt::NoButton)
    {
        sendMouseEvent(m_keyboard, QEvent::MouseMove, point, Qt::NoButton, held);
    }
    // Press and release at the same centre, so the release lands on the key that was pressed.
    void click(KeyboardButton button)
    {
        press(at(button));
        release(at(button));
    }
    // Colour shown on the key's body, away from its caption.
    QRgb bodyOnScreen(KeyboardButton button) const
    {
        const KeyRect r = m_keyboard.buttonRect(button);
        // Reads the composed keyboard image, not the per-state button image, so it shows what is
        // drawn for the key right now.
        return m_keyboard.keyboardImage().pixel(r.left + BodyProbe.x(), r.top + BodyProbe.y());
    }
    // The state the key shows, told by the face its body is drawn from.
    KeyState stateOf(KeyboardButton button) const
    {
        const QRgb body = bodyOnScreen(button);
        if (body == HoverBody)
            return KeyState::Hover;
        if (body == DownBody)
            return KeyState::Down;
        // An unknown colour fails here but still answers Normal, so the caller's own expectation
        // reports as well.
        EXPECT_EQ(body, NormalBody) << "no face's body on " << indexOf(button);
        return KeyState::Normal;
    }

    VirtualKeyboard m_keyboard;
    // Every buttonPressed, in the order it was emitted.
    std::vector<KeyboardButton> m_events;
};

int captionWidth(const VirtualKeyboard &keyboard, const QString &caption)
{
    QImage device(1, 1, QImage::Format_RGB32);
    // Measured against a 1 x 1 image as the paint device, so the advance follows the image's
    // resolution rather than a screen's.
    return QFontMetrics(keyboard.captionFont(), &device).horizontalAdvance(caption);
}

TEST(VirtualKeyboardDefaults, FacesFromResourcesAndHandCursor)
{
    VirtualKeyboard keyboard;
    // Without faces given, the keyboard uses the program's own faces, which are 45 wide, unlike
    // the 46-wide test faces.
    for (KeyState state : {KeyState::Normal, KeyState::Hover, KeyState::Down})
        EXPECT_EQ(keyboard.buttonImage(KeyboardButton::Q, state).size(), QSize(45, 45));
    EXPECT_EQ(keyboard.size(), QSize(845, 305));
    EXPECT_EQ(keyboard.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(keyboard.hasMouseTracking());
    EXPECT_EQ(QFontInfo(keyboard.captionFont()).family(), u"Liberation Sans"_s);
    EXPECT_TRUE(keyboard.captionFont().bold());
    EXPECT_EQ(keyboard.captionFont().pointSize(), 10);
    EXPECT_EQ(keyboard.buttonRect(KeyboardButton::Q),
        KeyRect {}); // nothing placed before the first composition
}

// First composition fills the size the host gave (845 x 305); the control
// then takes the computed size, which the next composition uses.
TEST(VirtualKeyboardDefaults, SizesItselfToItsButtons)
{
    VirtualKeyboard keyboard;
    keyboard.resize(845, 305);
    (void)keyboard.grab(); // paint: composes while dirty
    EXPECT_EQ(keyboard.keyboardImage().size(), QSize(845, 305));
    const KeyRect exitRect = keyboard.buttonRect(KeyboardButton::Exit);
    int width = 0;
    // The width taken is the rightmost right edge of these four keys plus 2; if Exit ended
    // furthest at 842, that gives the 844 below. The height stays the 305 the host gave.
    for (KeyboardButton last :
        {KeyboardButton::PreCh, KeyboardButton::Info, KeyboardButton::Right, KeyboardButton::Exit})
        width = std::max(width, keyboard.buttonRect(last).right + 2);
    EXPECT_EQ(keyboard.size(), QSize(width, 305));
    // The caption face travels with the program, so this holds on every
    // machine; at a ratio of 2 too (hidpi_test).
    EXPECT_EQ(keyboard.size(), QSize(844, 305));
    EXPECT_EQ(exitRect.top, 155);
    EXPECT_EQ(exitRect.bottom, 200);
    // Printed and recorded so a run's log shows the width reached with whatever fonts are
    // installed.
    std::printf(
        "[ keyboard size with installed fonts: %d x %d ]\n", keyboard.width(), keyboard.height());
    ::testing::Test::RecordProperty("KeyboardWidth", keyboard.width());

    // A handled pointer move composes again, now at the computed size, so the image and sizeHint
    // both follow it.
    sendMouseEvent(keyboard, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(keyboard.keyboardImage().size(), keyboard.size());
    EXPECT_EQ(keyboard.sizeHint(), keyboard.size());
}

TEST_F(VirtualKeyboardTest, ImageWidthsFollowTheCaptions)
{
    const auto rects = placedRects(m_keyboard);
    // Every one of the 59 keys is placed by the first composition.
    ASSERT_EQ(rects.size(), 59U);
    for (const auto &[button, rect] : rects) {
        const QString caption = QString::fromLatin1(NormalCaptions[indexOf(button)]);
        // Captions shorter than two characters, an empty one included, take 45 pixels whatever the
        // face's own width (the test faces are 46); longer ones take their advance plus 20,
        // measured with their blanks.
        const int width = caption.size() < 2 ? 45 : captionWidth(m_keyboard, caption) + 20;
        EXPECT_EQ(rect.right - rect.left, width) << caption.toStdString();
        for (KeyState state : {KeyState::Normal, KeyState::Hover, KeyState::Down})
            EXPECT_EQ(m_keyboard.buttonImage(button, state).size(), QSize(width, 45))
                << caption.toStdString();
    }
    // The blanks count: "    Shift    " is wider than "Shift".
    EXPECT_GT(m_keyboard.buttonImage(KeyboardButton::Shift, KeyState::Normal).width(),
        captionWidth(m_keyboard, u"Shift"_s) + 20);
}

TEST_F(VirtualKeyboardTest, ComposesFacesOverTheButtonColour)
{
    // The face's white background is drawn in the palette's Button colour, so the margin, the
    // face's corner and the gap between keys all read it.
    const QRgb background = m_keyboard.palette().color(QPalette::Button).rgb();
    const KeyRect a = m_keyboard.buttonRect(KeyboardButton::A);
    EXPECT_EQ(m_keyboard.keyboardImage().pixel(2, 2), background); // margin
    EXPECT_EQ(m_keyboard.keyboardImage().pixel(a.left + 1, a.top + 1), background); // face's white
    // A key's width is right - left, so a.right is one past A's last column and samples the gap
    // before the next key.
    EXPECT_EQ(m_keyboard.keyboardImage().pixel(a.right, a.top + 20), background); // gap
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), NormalBody);
}

TEST_F(VirtualKeyboardTest, HoverAndPressShowTheirFaces)
{
    moveTo(at(KeyboardButton::A));
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), HoverBody);
    press(at(KeyboardButton::A));
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), DownBody);
    release(at(KeyboardButton::A));
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), HoverBody);
    // (2, 2) is margin, so moving there takes the hover off A.
    moveTo({2, 2});
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), NormalBody);
}

// The host's receiver runs before the pressed face is composed, and sees the
// buffer already updated; once it returns the pressed face shows at once.
TEST_F(VirtualKeyboardTest, SignalComesFirstThenThePressedFace)
{
    std::string bufferSeen;
    QRgb bodySeen = 0;
    // Connected after the fixture's receiver, so m_events already holds the press when this one
    // runs.
    QObject::connect(
        &m_keyboard, &VirtualKeyboard::buttonPressed, &m_keyboard, [&](KeyboardButton) {
            bufferSeen = m_keyboard.buffer();
            bodySeen = bodyOnScreen(KeyboardButton::A);
        });
    press(at(KeyboardButton::A));
    EXPECT_EQ(m_events, std::vector<KeyboardButton> {KeyboardButton::A});
    EXPECT_EQ(bufferSeen, "a");
    EXPECT_EQ(bodySeen, NormalBody);
    EXPECT_EQ(bodyOnScreen(KeyboardButton::A), DownBody);
}

// Qt delivers a quick double click as press, release, double click, release.
TEST_F(VirtualKeyboardTest, DoubleClickIsTwoPresses)
{
    for (KeyboardButton button : {KeyboardButton::L, KeyboardButton::VolumeUp}) {
        const QPoint p = at(button);
        press(p);
        release(p);
        // Qt sends a double click in place of the second press, so the key must go Down and count
        // again on it.
        sendMouseEvent(m_keyboard, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(stateOf(button), KeyState::Down);
        release(p);
        EXPECT_EQ(stateOf(button), KeyState::Hover);
    }
    // VolumeUp types nothing, so the two double clicks add only "ll" while all four presses are
    // signalled.
    EXPECT_EQ(m_keyboard.buffer(), "ll");
    EXPECT_EQ(m_events,
        (std::vector<KeyboardButton> {KeyboardButton::L, KeyboardButton::L,
            KeyboardButton::VolumeUp, KeyboardButton::VolumeUp}));
}

TEST_F(VirtualKeyboardTest, MovesWhileHeldChangeNothing)
{
    press(at(KeyboardButton::A));
    // cacheKey changes whenever the image is recomposed, so an equal key proves the held move
    // redrew nothing.
    const qint64 composed = m_keyboard.keyboardImage().cacheKey();
    moveTo(at(KeyboardButton::S), Qt::LeftButton);
    EXPECT_EQ(m_keyboard.keyboardImage().cacheKey(), composed);
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Down);
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Normal);
    // A release away from the pressed key puts it back to rest without typing more; the pointer
    // over S is only shown as Hover after a move with no button held.
    release(at(KeyboardButton::S));
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Normal);
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Normal);
    EXPECT_EQ(m_keyboard.buffer(), "a");
    moveTo(at(KeyboardButton::S));
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Hover);
}

TEST_F(VirtualKeyboardTest, OnlyTheLeftButtonCounts)
{
    // Right and middle buttons, double clicks included, neither type, signal nor change a face.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        press(at(KeyboardButton::A), button);
        sendMouseEvent(
            m_keyboard, QEvent::MouseButtonDblClick, at(KeyboardButton::A), button, button);
        release(at(KeyboardButton::A), button);
    }
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_keyboard.buffer(), "");
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Normal);
}

TEST_F(VirtualKeyboardTest, ShiftChangesCaptionsButNotGeometry)
{
    const auto rects = placedRects(m_keyboard);
    // A Normal and a Hover image are kept, so the check covers more than one state of the shifted
    // faces.
    const QImage lowerA = m_keyboard.buttonImage(KeyboardButton::A, KeyState::Normal);
    const QImage one = m_keyboard.buttonImage(KeyboardButton::Digit1, KeyState::Hover);
    click(KeyboardButton::Shift);
    // Captions change under Shift, but every rectangle stays where it was.
    EXPECT_EQ(placedRects(m_keyboard), rects);
    EXPECT_NE(m_keyboard.buttonImage(KeyboardButton::A, KeyState::Normal), lowerA);
    EXPECT_NE(m_keyboard.buttonImage(KeyboardButton::Digit1, KeyState::Hover), one);
    click(KeyboardButton::Shift);
    EXPECT_EQ(m_keyboard.buttonImage(KeyboardButton::A, KeyState::Normal), lowerA);
    EXPECT_EQ(m_keyboard.buttonImage(KeyboardButton::Digit1, KeyState::Hover), one);
    // Shift itself types nothing, on or off.
    EXPECT_EQ(m_keyboard.buffer(), "");
}

TEST_F(VirtualKeyboardTest, WrittenBufferChangesNothingElse)
{
    const qint64 composed = m_keyboard.keyboardImage().cacheKey();
    m_keyboard.setBuffer("tv ");
    (void)m_keyboard.grab(); // a paint composes only what changed
    // setBuffer neither recomposes the keyboard image nor emits buttonPressed.
    EXPECT_EQ(m_keyboard.keyboardImage().cacheKey(), composed);
    EXPECT_TRUE(m_events.empty());
    click(KeyboardButton::X);
    // A later click appends to the written buffer.
    EXPECT_EQ(m_keyboard.buffer(), "tv x");
}

// --- the PC's own keyboard -------------------------------------------------

struct PcKeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::string buffer; // from "ab"
    std::vector<KeyboardButton> events;
    KeyboardButton shown; // drawn pressed; Reserved: none
    // Whether the keyboard accepts the key event; an unaccepted one is left to Qt to pass on.
    bool accepted;
};

class VirtualKeyboardPcKeys : public VirtualKeyboardTest,
                              public ::testing::WithParamInterface<PcKeyCase> { };

TEST_P(VirtualKeyboardPcKeys, ActLikeTheOnScreenKey)
{
    const PcKeyCase &c = GetParam();
    int edits = 0;
    QObject::connect(&m_keyboard, &VirtualKeyboard::bufferEdited, &m_keyboard, [&] { ++edits; });
    m_keyboard.setBuffer("ab");
    const qint64 lowerA = m_keyboard.buttonImage(KeyboardButton::A, KeyState::Normal).cacheKey();
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    QCoreApplication::sendEvent(&m_keyboard, &event);
    EXPECT_EQ(event.isAccepted(), c.accepted);
    EXPECT_EQ(m_keyboard.buffer(), c.buffer);
    EXPECT_EQ(m_events, c.events);
    // bufferEdited fires once for a change and never when the buffer stays "ab", as for Up, Ctrl+A
    // or F5.
    EXPECT_EQ(edits, c.buffer == "ab" ? 0 : 1);
    // A capital typed on the PC leaves the on-screen Shift as it is.
    EXPECT_EQ(m_keyboard.buttonImage(KeyboardButton::A, KeyState::Normal).cacheKey(), lowerA);
    if (c.shown != KeyboardButton::Reserved) {
        EXPECT_EQ(bodyOnScreen(c.shown), DownBody);
        // The pressed face is a flash: it goes back to rest by itself.
        runEventsUntil([&] { return stateOf(c.shown) != KeyState::Down; });
        EXPECT_EQ(bodyOnScreen(c.shown), NormalBody);
    }
}

// TV keys (Up, keypad Enter, Escape as Return) signal and type nothing; typing keys append their
// text without a signal and flash the on-screen key that carries the character, e.g. "!" flashes
// Digit1; a character with no key still types; Backspace erases "b"; a control character or a
// function key leaves everything as it was and the event unaccepted.
INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeyboardPcKeys,
    ::testing::Values(PcKeyCase {"Up", Qt::Key_Up, Qt::NoModifier, {}, "ab", {KeyboardButton::Up},
                          KeyboardButton::Up, true},
        PcKeyCase {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, "ab",
            {KeyboardButton::Enter}, KeyboardButton::Enter, true},
        PcKeyCase {"Escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s, "ab",
            {KeyboardButton::Return}, KeyboardButton::Return, true},
        PcKeyCase {"Letter", Qt::Key_X, Qt::NoModifier, u"x"_s, "abx", {}, KeyboardButton::X, true},
        PcKeyCase {"ShiftedLetter", Qt::Key_X, Qt::ShiftModifier, u"X"_s, "abX", {},
            KeyboardButton::X, true},
        PcKeyCase {"ShiftedDigit", Qt::Key_Exclam, Qt::ShiftModifier, u"!"_s, "ab!", {},
            KeyboardButton::Digit1, true},
        PcKeyCase {
            "Space", Qt::Key_Space, Qt::NoModifier, u" "_s, "ab ", {}, KeyboardButton::Space, true},
        PcKeyCase {"PunctuationWithoutAKey", Qt::Key_Minus, Qt::NoModifier, u"-"_s, "ab-", {},
            KeyboardButton::Reserved, true},
        PcKeyCase {"Backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, "a", {},
            KeyboardButton::Reserved, true},
        PcKeyCase {"ControlLetterIsNoText", Qt::Key_A, Qt::ControlModifier, u"\x01"_s, "ab", {},
            KeyboardButton::Reserved, false},
        PcKeyCase {"FunctionKeyGoesOn", Qt::Key_F5, Qt::NoModifier, {}, "ab", {},
            KeyboardButton::Reserved, false}),
    [](const ::testing::TestParamInfo<PcKeyCase> &tested) {
        // Names each instance after its case, e.g.
        // Keys/VirtualKeyboardPcKeys.ActLikeTheOnScreenKey/Letter.
        return std::string(tested.param.name);
    });

// A second key before the first one's flash ends: the first goes back to
// rest at once, so only one key ever shows pressed.
TEST_F(VirtualKeyboardTest, OnlyTheLastKeyShowsPressed)
{
    for (auto [key, text] : {std::pair {Qt::Key_Q, u"q"_s}, std::pair {Qt::Key_W, u"w"_s}}) {
        // Both are sent back to back with no events run between them, so Q is still flashing when
        // W arrives.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&m_keyboard, &event);
    }
    EXPECT_EQ(bodyOnScreen(KeyboardButton::Q), NormalBody);
    EXPECT_EQ(bodyOnScreen(KeyboardButton::W), DownBody);
    EXPECT_EQ(m_keyboard.buffer(), "qw");
}

} // namespace

namespace {

// A pointer resting on a TV key is told the key's name, code and shortcut;
// on a typing key or between keys, nothing.
TEST_F(VirtualKeyboardTest, TvKeysTellTheirShortcutInATooltip)
{
    m_keyboard.show();
    const struct {
        QPoint at;
        QString tip;
    } cases[] = {
        {at(KeyboardButton::Menu), u"Menu: sends KEY_MENU (Ctrl+M)"_s},
        {at(KeyboardButton::ChannelList), u"Channel list: sends KEY_CH_LIST (F11)"_s},
        {at(KeyboardButton::A), QString()},
        {QPoint(1, 1), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        QHelpEvent event(QEvent::ToolTip, c.at, m_keyboard.mapToGlobal(c.at));
        QCoreApplication::sendEvent(&m_keyboard, &event);
        // The event is accepted only where there is a tip, so the empty cases also check that it
        // is ignored on a typing key or between keys.
        EXPECT_EQ(event.isAccepted(), !c.tip.isEmpty());
        if (!c.tip.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), c.tip);
        }
    }
}

} // namespace

namespace {

// The hover goes with the pointer, as the window system reports it: onto the
// window around the keyboard, or out of the window straight from a key.
TEST(VirtualKeyboardHover, ClearsWhenThePointerLeaves)
{
    const struct {
        const char *what;
        std::function<void(QWindow *)> leave;
    } cases[] = {
        {"onto the window around it",
            [](QWindow *window) {
                // (2, 2) of the window lies in the border outside the keyboard, which sits at (20,
                // 20).
                QTest::mouseMove(window, {2, 2});
            }},
        {"out of the window",
            [](QWindow *window) {
                // A Leave sent to the window, as when the pointer leaves it straight from a key.
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(window, &leave);
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        VirtualKeyboard keyboard(
            KeyFaces {makeFace(NormalBody), makeFace(HoverBody), makeFace(DownBody)}, &window);
        keyboard.move(20, 20);
        // A 20-pixel border of window on every side of the keyboard.
        window.resize(keyboard.width() + 40, keyboard.height() + 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        keyboard.grab(); // composed: the keys have their places
        const KeyRect a = keyboard.buttonRect(KeyboardButton::A);
        const auto bodyOfA = [&] {
            return keyboard.keyboardImage().pixel(a.left + BodyProbe.x(), a.top + BodyProbe.y());
        };

        // QTest moves the pointer in window coordinates, so A's centre is mapped from the keyboard
        // to the window.
        QTest::mouseMove(window.windowHandle(), keyboard.mapTo(&window, centre(a)));
        ASSERT_EQ(bodyOfA(), HoverBody);
        c.leave(window.windowHandle());
        EXPECT_EQ(bodyOfA(), NormalBody);
    }
}

// Under a dark palette (Fusion with a dark scheme) the captions stay white
// on the key: no pixel of a key's body shows the window's colour.
TEST(VirtualKeyboardPalette, CaptionsStayWhiteUnderADarkPalette)
{
    VirtualKeyboard keyboard; // the faces built into the program
    QPalette dark = keyboard.palette();
    const QColor window(20, 30, 70);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::Window, window);
    keyboard.setPalette(dark);
    keyboard.show();
    // Composes under the dark palette, set before this first handled move.
    sendMouseEvent(keyboard, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    const QImage image = keyboard.keyboardImage();
    ASSERT_EQ(image.pixel(2, 2), window.rgb()); // the margin does show it

    for (const KeyboardButton button :
        {KeyboardButton::Shift, KeyboardButton::Menu, KeyboardButton::E}) {
        SCOPED_TRACE(indexOf(button));
        const KeyRect r = keyboard.buttonRect(button);
        int windowPixels = 0, whitePixels = 0;
        // The body, away from the rounded caps.
        for (int y = r.top + 11; y <= r.top + 34; ++y) {
            // Eight pixels in from each side keeps the count off the rounded ends of wide keys.
            for (int x = r.left + 8; x < r.right - 8; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Counts pixels exactly of the window colour, and near-white ones by a lightness
                // above 230 of 255.
                windowPixels += pixel == window;
                whitePixels += pixel.lightness() > 230;
            }
        }
        EXPECT_EQ(windowPixels, 0);
        EXPECT_GT(whitePixels, 5); // the caption's strokes, readable
    }
}

} // namespace
