#include "event_loop.h"
#include "pad_fakes.h"
#include "pad_keys.h"
#include "remote_pad.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QString latin1(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

QByteArray codeOf(PadKey key)
{
    const std::string_view code = padKeyInfo(key).code;
    return {code.data(), qsizetype(code.size())};
}

class RemotePadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto clock = std::make_unique<HandClock>();
        m_clock = clock.get();
        m_pad = std::make_unique<RemotePad>(m_sink, std::move(clock));
        m_pad->show();
        m_pad->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pad.get()));
    }

    // The key a screen reader finds by its name.
    QAbstractButton *key(PadKey key) const
    {
        const QString name = latin1(padKeyInfo(key).name);
        for (auto *button : m_pad->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }

    void keyPress(PadKey focused, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, {}, autoRepeat);
        QApplication::sendEvent(key(focused), &event);
    }

    void keyRelease(PadKey focused, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, qtKey, Qt::NoModifier, {}, autoRepeat);
        QApplication::sendEvent(key(focused), &event);
    }

    // A key pressed and let go on the PC's keyboard, at the focused widget.
    // (QTest::keyClick knows no media keys.)
    static void keyClick(int qtKey)
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::sendEvent(focused, &release);
    }

    RecordingSink m_sink;
    HandClock *m_clock = nullptr;
    std::unique_ptr<RemotePad> m_pad;
};

TEST_F(RemotePadTest, ScreenReaderSeesTheRemoteAndEveryKeyAsPushButton)
{
    QAccessibleInterface *pad = QAccessible::queryAccessibleInterface(m_pad.get());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->text(QAccessible::Name), u"Remote"_s);
    QStringList names;
    for (int i = 0; i < pad->childCount(); ++i) {
        QAccessibleInterface *child = pad->child(i);
        EXPECT_EQ(child->role(), QAccessible::PushButton)
            << child->text(QAccessible::Name).toStdString();
        ASSERT_NE(child->actionInterface(), nullptr);
        EXPECT_TRUE(child->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        names.append(child->text(QAccessible::Name));
    }
    QStringList expected;
    for (const PadKeyInfo &info : padKeys())
        expected.append(latin1(info.name));
    EXPECT_EQ(names, expected);
}

// On screen as in the table: rows top to bottom, each left to right, keys
// apart, and a key spanning more columns no narrower.
TEST_F(RemotePadTest, KeysLieWhereTheTableSays)
{
    for (const PadKeyInfo &a : padKeys()) {
        const QRect ra = key(a.key)->geometry();
        EXPECT_TRUE(m_pad->rect().contains(ra)) << a.name;
        for (const PadKeyInfo &b : padKeys()) {
            if (a.key == b.key)
                continue;
            const QRect rb = key(b.key)->geometry();
            EXPECT_FALSE(ra.intersects(rb)) << a.name << " / " << b.name;
            if (a.row < b.row) {
                EXPECT_LT(ra.bottom(), rb.top()) << a.name << " / " << b.name;
            }
            if (a.row == b.row && a.column < b.column) {
                EXPECT_LT(ra.right(), rb.left()) << a.name << " / " << b.name;
            }
            if (a.columnSpan > b.columnSpan) {
                EXPECT_GT(ra.width(), rb.width()) << a.name << " / " << b.name;
            }
        }
    }
}

TEST_F(RemotePadTest, EachClickSendsItsCodeOnce)
{
    for (const PadKeyInfo &info : padKeys()) {
        m_sink.sent.clear();
        QTest::mouseClick(key(info.key), Qt::LeftButton);
        m_clock->moveTo(m_clock->now() + 2s);
        EXPECT_EQ(m_sink.sent, QList<QByteArray> {codeOf(info.key)}) << info.name;
    }
}

// A screen reader's press does what a click does: one packet, no repeat.
TEST_F(RemotePadTest, AccessiblePressSendsLikeAClick)
{
    for (const PadKey padKey : {PadKey::Digit5, PadKey::VolumeUp, PadKey::PowerOff, PadKey::Blue}) {
        m_sink.sent.clear();
        QAbstractButton *button = key(padKey);
        QAccessibleInterface *child = QAccessible::queryAccessibleInterface(button);
        child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(runEventsUntil([&] { return !button->isDown(); }));
        m_clock->moveTo(m_clock->now() + 2s);
        EXPECT_EQ(m_sink.sent, QList<QByteArray> {codeOf(padKey)}) << padKeyInfo(padKey).name;
    }
}

TEST_F(RemotePadTest, PcKeysPressPadKeysWhileAKeyHasTheFocus)
{
    struct Case {
        int qtKey;
        PadKey expected;
    };
    using enum PadKey;
    const QList<Case> cases {{Qt::Key_0, Digit0}, {Qt::Key_5, Digit5}, {Qt::Key_9, Digit9},
        {Qt::Key_Up, Up}, {Qt::Key_Down, Down}, {Qt::Key_Left, Left}, {Qt::Key_Right, Right},
        {Qt::Key_Return, Enter}, {Qt::Key_Enter, Enter}, {Qt::Key_Escape, Return},
        {Qt::Key_PageUp, ChannelUp}, {Qt::Key_PageDown, ChannelDown}, {Qt::Key_VolumeUp, VolumeUp},
        {Qt::Key_VolumeMute, Mute}, {Qt::Key_MediaPause, Pause}, {Qt::Key_MediaStop, Stop},
        {Qt::Key_MediaPrevious, Rewind}, {Qt::Key_MediaNext, FastForward},
        {Qt::Key_MediaRecord, Record}};
    key(Menu)->setFocus();
    for (const Case &c : cases) {
        m_sink.sent.clear();
        keyClick(c.qtKey);
        EXPECT_EQ(m_sink.sent, QList<QByteArray> {codeOf(c.expected)}) << std::hex << c.qtKey;
        // The arrows press the TV's arrows; they do not move the focus.
        EXPECT_EQ(QApplication::focusWidget(), key(Menu));
    }
}

// Whether the desktop calls it play/pause or media play, the key sends
// KEY_PLAY, then KEY_PAUSE, whatever key set the TV playing or stopped it.
TEST_F(RemotePadTest, PlayPauseKeyAlternates)
{
    for (const int qtKey : {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaPlay}) {
        m_sink.sent.clear();
        key(PadKey::Stop)->setFocus();
        QTest::mouseClick(key(PadKey::Stop), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            keyClick(qtKey);
        QTest::mouseClick(key(PadKey::Stop), Qt::LeftButton);
        keyClick(qtKey);
        QTest::mouseClick(key(PadKey::FastForward), Qt::LeftButton);
        keyClick(qtKey);
        EXPECT_EQ(m_sink.sent,
            (QList<QByteArray> {"KEY_STOP", "KEY_PLAY", "KEY_PAUSE", "KEY_PLAY", "KEY_STOP",
                "KEY_PLAY", "KEY_FF", "KEY_PAUSE"}))
            << std::hex << qtKey;
    }
}

// A new pad's focus is on Enter, not on Power off; once the user moved it,
// hiding and showing the pad keeps it where it was.
TEST_F(RemotePadTest, FocusStartsOnEnterAndStaysWhereTheUserLeftIt)
{
    EXPECT_EQ(QApplication::focusWidget(), key(PadKey::Enter));
    key(PadKey::Digit5)->setFocus();
    m_pad->hide();
    m_pad->show();
    // The key the window gives the focus to when it is active again.
    EXPECT_EQ(m_pad->focusWidget(), key(PadKey::Digit5));
}

// Tab walks every key in reading order (the table's), round to the first;
// Shift+Tab walks back; Space presses the focused key.
TEST_F(RemotePadTest, TabWalksEveryKeyInReadingOrderAndSpacePressesTheFocusedOne)
{
    const auto keys = padKeys();
    key(keys.back().key)->setFocus();
    for (const PadKeyInfo &info : keys) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), key(info.key)) << "Tab to " << info.name;
    }
    for (auto info = keys.rbegin() + 1; info != keys.rend(); ++info) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), key(info->key)) << "Shift+Tab to " << info->name;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), key(keys.back().key));
    key(PadKey::Hdmi)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(m_sink.sent, QList<QByteArray> {"KEY_HDMI"});
}

// Pressed with the pointer: at once, after 500 ms, then every 200 ms; the
// release ends it.
TEST_F(RemotePadTest, HeldPointerRepeatsUntilReleased)
{
    QTest::mousePress(key(PadKey::VolumeUp), Qt::LeftButton);
    EXPECT_EQ(m_sink.sent.size(), 1);
    m_clock->moveTo(499ms);
    EXPECT_EQ(m_sink.sent.size(), 1);
    m_clock->moveTo(500ms);
    EXPECT_EQ(m_sink.sent.size(), 2);
    m_clock->moveTo(1100ms);
    EXPECT_EQ(m_sink.sent.size(), 5);
    QTest::mouseRelease(key(PadKey::VolumeUp), Qt::LeftButton);
    m_clock->moveTo(5s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray>(5, "KEY_VOLUP"));
    EXPECT_FALSE(m_clock->wakeAsked());
}

// Held on the PC's keyboard: the desktop's own repeats are no presses; the
// pad repeats by its rule, and not while a packet waits.
TEST_F(RemotePadTest, HeldKeyRepeatsByTheRuleOnly)
{
    keyPress(PadKey::Menu, Qt::Key_PageUp);
    for (int i = 0; i < 5; ++i) {
        keyRelease(PadKey::Menu, Qt::Key_PageUp, true);
        keyPress(PadKey::Menu, Qt::Key_PageUp, true);
    }
    EXPECT_EQ(m_sink.sent, QList<QByteArray> {"KEY_CHUP"});
    m_clock->moveTo(500ms);
    EXPECT_EQ(m_sink.sent.size(), 2);
    m_sink.sending = true;
    m_clock->moveTo(1500ms);
    EXPECT_EQ(m_sink.sent.size(), 2);
    m_sink.sending = false;
    m_clock->moveTo(1520ms);
    EXPECT_EQ(m_sink.sent.size(), 3);
    keyRelease(PadKey::Menu, Qt::Key_PageUp);
    m_clock->moveTo(5s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray>(3, "KEY_CHUP"));
}

// Space held on a focused key presses it as the pointer would: repeats by
// the rule, the desktop's own repeats ignored; sliding the pointer off a
// held key lets it go.
TEST_F(RemotePadTest, SpaceAndPointerHoldsFollowTheRule)
{
    key(PadKey::Right)->setFocus();
    keyPress(PadKey::Right, Qt::Key_Space);
    for (int i = 0; i < 5; ++i) {
        keyRelease(PadKey::Right, Qt::Key_Space, true);
        keyPress(PadKey::Right, Qt::Key_Space, true);
    }
    m_clock->moveTo(700ms);
    keyRelease(PadKey::Right, Qt::Key_Space);
    m_clock->moveTo(3s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray>(3, "KEY_RIGHT"));

    m_sink.sent.clear();
    QAbstractButton *down = key(PadKey::VolumeDown);
    QTest::mousePress(down, Qt::LeftButton);
    m_clock->moveTo(3500ms);
    QMouseEvent away(QEvent::MouseMove, QPointF(-20, -20), down->mapToGlobal(QPointF(-20, -20)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(down, &away);
    m_clock->moveTo(6s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray>(2, "KEY_VOLDOWN"));
    QTest::mouseRelease(down, Qt::LeftButton, {}, QPoint(-20, -20));
}

// A release the pad never sees (the focus went elsewhere) must not leave
// the key repeating.
TEST_F(RemotePadTest, LosingTheFocusOrHidingStopsTheRepeat)
{
    key(PadKey::Menu)->setFocus();
    keyPress(PadKey::Menu, Qt::Key_Up);
    key(PadKey::Menu)->clearFocus();
    m_clock->moveTo(2s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray> {"KEY_UP"});

    m_sink.sent.clear();
    QTest::mousePress(key(PadKey::ChannelDown), Qt::LeftButton);
    m_pad->hide();
    m_clock->moveTo(4s);
    EXPECT_EQ(m_sink.sent, QList<QByteArray> {"KEY_CHDOWN"});
}

TEST_F(RemotePadTest, TooltipsNameTheKeyAndItsShortcut)
{
    EXPECT_EQ(key(PadKey::ChannelUp)->toolTip(), u"Channel up: sends KEY_CHUP (Page Up)"_s);
    EXPECT_EQ(key(PadKey::Digit7)->toolTip(), u"7: sends KEY_7 (7)"_s);
    EXPECT_EQ(key(PadKey::Return)->toolTip(), u"Return: sends KEY_RETURN (Escape)"_s);
    // Worded as the on-screen keyboard's key of the same code.
    EXPECT_EQ(key(PadKey::Menu)->toolTip(), u"Menu: sends KEY_MENU (Ctrl+M)"_s);
    EXPECT_EQ(key(PadKey::PowerOff)->toolTip(), u"Power off: sends KEY_POWEROFF (Ctrl+Shift+P)"_s);
    for (const PadKeyInfo &info : padKeys())
        EXPECT_TRUE(key(info.key)->toolTip().startsWith(
            latin1(info.name) + u": sends "_s + latin1(info.code)))
            << info.name;
}

} // namespace

namespace {

// The real clock wakes the pad through the event loop, and not once cancelled.
TEST(QtRepeatClockTest, WakesOnceAskedAndNotWhenCancelled)
{
    QtRepeatClock clock;
    int wakes = 0;
    clock.wakeAt(clock.now(), [&] { ++wakes; });
    ASSERT_TRUE(runEventsUntil([&] { return wakes == 1; }));

    clock.wakeAt(clock.now(), [&] { ++wakes; });
    clock.cancel();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(wakes, 1);

    // A later request replaces an earlier one.
    const auto start = clock.now();
    clock.wakeAt(start + std::chrono::hours(1), [&] { wakes += 100; });
    clock.wakeAt(start, [&] { ++wakes; });
    ASSERT_TRUE(runEventsUntil([&] { return wakes == 2; }));
    EXPECT_GE(clock.now(), start);
}

} // namespace

namespace {

// In a tool window beside the main window, the main window's shortcuts
// reach the pad; the window's shortcut then takes the key and the pad sends
// nothing of its own: one packet per press. Keys without such a shortcut
// the pad sends itself.
TEST(RemotePadInAToolWindow, TheWindowsShortcutTakesItsKeyOnce)
{
    QWidget window;
    int windowSends = 0;
    QShortcut hdmi(QKeySequence(Qt::Key_F9), &window);
    QObject::connect(&hdmi, &QShortcut::activated, &window, [&] { ++windowSends; });
    window.show();
    RecordingSink sink;
    auto *pad = new RemotePad(sink, std::make_unique<HandClock>(), &window);
    pad->setWindowFlags(Qt::Tool);
    pad->show();
    pad->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    pad->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget()->window(), pad);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(windowSends, 1);
    EXPECT_TRUE(sink.sent.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(sink.sent, QList<QByteArray> {"KEY_SOURCE"});
}

} // namespace
