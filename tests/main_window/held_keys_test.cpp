// Held keys in the main window and the pad: one rule for the pointer and the
// PC's keyboard, whatever the keyboard's own repeats, with clocks moved by
// hand and a sender that tells when each packet has connected.

#include "event_loop.h"
#include "frames.h"
#include "hand_clock.h"
#include "held_key_filter.h"
#include "main_window.h"
#include "virtual_keyboard.h"
#include "window_sending.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const PcIdentity Identity {"127.0.0.1", "02-00-00-00-00-01"};

QByteArray keyPacket(const QByteArray &code)
{
    return QByteArray::fromStdString(*buildKeyPacket(Identity, code.toStdString()));
}

// Every packet handed over, connecting until the test connects it (or at
// once, when connectsAtOnce); a packet taken back while connecting never
// reaches the TV.
class ScriptedSending final : public WindowSending {
public:
    struct Packet {
        QByteArray bytes;
        bool connecting = true;
        bool withdrawn = false;
    };

    PacketId sendPacket(const QByteArray &packet) override
    {
        packets.push_back({packet, !connectsAtOnce, false});
        return packets.size();
    }
    void withdraw(PacketId id) override
    {
        Packet &packet = packets.at(id - 1);
        withdrawals.push_back(id);
        if (packet.connecting)
            packet.withdrawn = true;
    }
    bool isSending() const override
    {
        return std::any_of(packets.cbegin(), packets.cend(),
            [](const Packet &p) { return p.connecting && !p.withdrawn; });
    }
    void close() override { }

    void connectAll()
    {
        for (Packet &packet : packets)
            packet.connecting = false;
    }
    // What reached the TV, or will once connected.
    QList<QByteArray> delivered() const
    {
        QList<QByteArray> out;
        for (const Packet &packet : packets) {
            if (!packet.withdrawn)
                out.append(packet.bytes);
        }
        return out;
    }

    bool connectsAtOnce = true;
    std::vector<Packet> packets;
    std::vector<PacketId> withdrawals;
};

// The window on the scripted sender, its held keys and the pad's timed by
// clocks the test moves together.
class HeldKeysTest : public ::testing::Test {
public:
    VirtualKeyboard *keyboard() const { return m_window->findChild<VirtualKeyboard *>(); }
    QWidget *padWindow() const { return m_window->findChild<QWidget *>(u"padWindow"_s); }
    QAbstractButton *padKey(const QString &name) const
    {
        for (QAbstractButton *button : padWindow()->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }
    QAbstractButton *pictureButton(const QString &name) const
    {
        return m_window->findChild<QAbstractButton *>(name);
    }
    QPoint keyboardKeyCentre(KeyboardButton button) const
    {
        const KeyRect r = keyboard()->buttonRect(button);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

protected:
    void SetUp() override
    {
        m_window = std::make_unique<MainWindow>(m_sending, [this] {
            auto clock = std::make_unique<HandClock>();
            m_clocks.push_back(clock.get());
            return clock;
        });
        m_window->setIdentity(Identity);
        m_window->show();
        m_window->showPad(std::nullopt);
        activate(m_window.get());
    }

    static void activate(QWidget *window)
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void moveClocksTo(std::chrono::milliseconds to)
    {
        for (HandClock *clock : m_clocks)
            clock->moveTo(to);
    }

    QList<QByteArray> delivered() const { return m_sending.delivered(); }

    ScriptedSending m_sending;
    std::vector<HandClock *> m_clocks;
    std::unique_ptr<MainWindow> m_window;
};

// A key event as the window system hands it to a window, before any
// shortcut or control sees it.
void systemKey(
    QWidget *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const QString text = key == Qt::Key_Space ? u" "_s
        : (key >= Qt::Key_0 && key <= Qt::Key_9 && modifiers == Qt::NoModifier)
        ? QString(QChar(key))
        : QString();
    qt_handleKeyEvent(window->windowHandle(), type, key, modifiers, text, autoRepeat);
}

enum class Source {
    Pointer,
    FlaggedRepeats, // the keyboard's repeats marked as such
    X11Repeats, // a release and a press for each repeat, unmarked
};

enum class Place { Window, Pad };

struct HeldKey {
    const char *name;
    Place place;
    QByteArray code;
    bool repeats;
    // The control the pointer holds, with the point it holds, or none.
    std::function<std::pair<QWidget *, QPoint>(const HeldKeysTest &)> pointer;
    // The PC's key that holds it, with the control that has the focus.
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::function<QWidget *(const HeldKeysTest &)> focused;
    bool sendsAtRelease = false; // a focused button clicks at the release
};

class HeldKeysTable : public HeldKeysTest {
protected:
    // Holds `key` from 0 to 2 s by `source`, the keyboard repeating every
    // 40 ms from 660 ms as a desktop does; the packets delivered at 1 s and
    // once it is long over.
    std::pair<qsizetype, qsizetype> hold(const HeldKey &key, Source source)
    {
        QWidget *window = key.place == Place::Pad ? padWindow() : m_window.get();
        activate(window);
        const auto press = [&] {
            if (source == Source::Pointer) {
                const auto [target, at] = key.pointer(*this);
                QTest::mousePress(target, Qt::LeftButton, {}, at);
            } else {
                key.focused(*this)->setFocus();
                systemKey(window, QEvent::KeyPress, key.qtKey, key.modifiers, false);
            }
        };
        const auto repeat = [&] {
            if (source == Source::Pointer)
                return;
            const bool flagged = source == Source::FlaggedRepeats;
            systemKey(window, QEvent::KeyRelease, key.qtKey, key.modifiers, flagged);
            systemKey(window, QEvent::KeyPress, key.qtKey, key.modifiers, flagged);
        };
        const auto release = [&] {
            if (source == Source::Pointer) {
                const auto [target, at] = key.pointer(*this);
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            } else {
                systemKey(window, QEvent::KeyRelease, key.qtKey, key.modifiers, false);
            }
        };

        const qsizetype before = delivered().size();
        press();
        // A shortcut's button clicks a moment after the press.
        runEventsUntil([] { return false; }, 150);
        qsizetype atOneSecond = 0;
        for (auto now = 660ms; now < 2000ms; now += 40ms) {
            moveClocksTo(now);
            repeat();
            if (now == 980ms) {
                moveClocksTo(1000ms);
                atOneSecond = delivered().size() - before;
            }
        }
        moveClocksTo(2000ms);
        release();
        // A release is held back a moment in case a repeat's press follows.
        runEventsUntil([] { return false; }, 3 * HeldKeyFilter::ReleaseWait.count());
        moveClocksTo(6000ms);
        const QList<QByteArray> all = delivered().mid(before);
        for (const QByteArray &packet : all)
            EXPECT_EQ(packet, keyPacket(key.code));
        return {atOneSecond, all.size()};
    }
};

TEST_F(HeldKeysTable, OneRuleForEveryKeySourceAndPlace)
{
    const auto onScreen = [](KeyboardButton button) {
        return [button](const HeldKeysTest &t) {
            return std::pair<QWidget *, QPoint>(t.keyboard(), t.keyboardKeyCentre(button));
        };
    };
    const auto padButton = [](const QString &name) {
        return [name](const HeldKeysTest &t) {
            QAbstractButton *button = t.padKey(name);
            return std::pair<QWidget *, QPoint>(button, button->rect().center());
        };
    };
    const auto keyboardFocus = [](const HeldKeysTest &t) -> QWidget * { return t.keyboard(); };
    const auto padFocus = [](const QString &name) {
        return [name](const HeldKeysTest &t) -> QWidget * { return t.padKey(name); };
    };
    const auto button = [](const QString &name) {
        return [name](const HeldKeysTest &t) -> QWidget * { return t.pictureButton(name); };
    };
    using enum KeyboardButton;
    const std::vector<HeldKey> keys {
        {"volume up", Place::Window, "KEY_VOLUP", true, onScreen(VolumeUp), Qt::Key_VolumeUp,
            Qt::NoModifier, keyboardFocus},
        {"mute", Place::Window, "KEY_MUTE", false, onScreen(Mute), Qt::Key_VolumeMute,
            Qt::NoModifier, keyboardFocus},
        {"up", Place::Window, "KEY_UP", true, onScreen(Up), Qt::Key_Up, Qt::NoModifier,
            keyboardFocus},
        {"channel down", Place::Window, "KEY_CHDOWN", true, onScreen(ChannelDown), Qt::Key_PageDown,
            Qt::NoModifier, keyboardFocus},
        {"menu", Place::Window, "KEY_MENU", false, onScreen(Menu), Qt::Key_M, Qt::ControlModifier,
            keyboardFocus},
        {"power off", Place::Window, "KEY_POWEROFF", false, {}, Qt::Key_P,
            Qt::ControlModifier | Qt::ShiftModifier, keyboardFocus},
        {"space on red", Place::Window, "KEY_RED", false, {}, Qt::Key_Space, Qt::NoModifier,
            button(u"redButton"_s), true},
        {"volume up", Place::Pad, "KEY_VOLUP", true, padButton(u"Volume up"_s), Qt::Key_VolumeUp,
            Qt::NoModifier, padFocus(u"Enter"_s)},
        {"mute", Place::Pad, "KEY_MUTE", false, padButton(u"Mute"_s), Qt::Key_VolumeMute,
            Qt::NoModifier, padFocus(u"Enter"_s)},
        {"left", Place::Pad, "KEY_LEFT", true, padButton(u"Left"_s), Qt::Key_Left, Qt::NoModifier,
            padFocus(u"Enter"_s)},
        {"digit", Place::Pad, "KEY_5", false, padButton(u"5"_s), Qt::Key_5, Qt::NoModifier,
            padFocus(u"Enter"_s)},
        {"space on channel up", Place::Pad, "KEY_CHUP", true, {}, Qt::Key_Space, Qt::NoModifier,
            padFocus(u"Channel up"_s)},
    };
    const struct {
        const char *name;
        Source source;
    } sources[] = {
        {"pointer", Source::Pointer},
        {"PC key, flagged repeats", Source::FlaggedRepeats},
        {"PC key, X11 repeats", Source::X11Repeats},
    };
    for (const HeldKey &key : keys) {
        for (const auto &source : sources) {
            if (source.source == Source::Pointer && !key.pointer)
                continue;
            SCOPED_TRACE(std::string(key.place == Place::Pad ? "pad, " : "window, ") + key.name
                + ", " + source.name);
            moveClocksTo(0ms); // each hold on a clock of its own
            const auto [atOneSecond, total] = hold(key, source.source);
            // At 0, then 500, 700, 900 ms; to the release at 2 s, 1100 to 1900 ms.
            const bool atRelease = key.sendsAtRelease && source.source != Source::Pointer;
            EXPECT_EQ(atOneSecond, key.repeats ? 4 : atRelease ? 0 : 1);
            EXPECT_EQ(total, key.repeats ? 9 : 1);
        }
    }
}

// A key pressed again quickly is pressed twice: only a release and a
// press at the same time make a repeat.
TEST_F(HeldKeysTest, AQuickSecondPressIsAPressOfItsOwn)
{
    QWidget *pad = padWindow();
    activate(pad);
    padKey(u"Enter"_s)->setFocus();
    for (int i = 0; i < 2; ++i) {
        systemKey(pad, QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, false);
        systemKey(pad, QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, false);
        QTest::qSleep(20); // the release is still held back
    }
    runEventsUntil([] { return false; }, 3 * HeldKeyFilter::ReleaseWait.count());
    EXPECT_EQ(delivered(), QList<QByteArray>(2, keyPacket("KEY_5")));
}

// The text field keeps the repeats of the keys that edit it; Return, which
// sends the field, sends once however long it is held.
TEST_F(HeldKeysTest, TheTextFieldKeepsItsEditingRepeats)
{
    auto *field = m_window->findChild<QLineEdit *>(u"textField"_s);
    field->setText(u"abcdef"_s);
    field->setFocus();
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged repeats" : "X11 repeats");
        field->setText(u"abcdef"_s);
        field->end(false);
        systemKey(m_window.get(), QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, false);
        for (int i = 0; i < 3; ++i) {
            systemKey(
                m_window.get(), QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, flagged);
            systemKey(m_window.get(), QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, flagged);
        }
        systemKey(m_window.get(), QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, false);
        EXPECT_EQ(field->text(), u"ab"_s);

        const std::size_t before = m_sending.packets.size();
        systemKey(m_window.get(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false);
        for (int i = 0; i < 3; ++i) {
            systemKey(m_window.get(), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, flagged);
            systemKey(m_window.get(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, flagged);
        }
        systemKey(m_window.get(), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false);
        runEventsUntil([] { return false; }, 3 * HeldKeyFilter::ReleaseWait.count());
        EXPECT_EQ(m_sending.packets.size(), before + 1);
    }
}

// A repeat still connecting at the release is taken back; the press's own
// packet never is, however long it connects.
TEST_F(HeldKeysTest, ARepeatStillConnectingAtTheReleaseIsTakenBack)
{
    m_sending.connectsAtOnce = false;
    const struct {
        const char *place;
        std::function<std::pair<QWidget *, QPoint>()> pointer;
    } places[] = {
        {"window",
            [this] {
                return std::pair<QWidget *, QPoint>(
                    keyboard(), keyboardKeyCentre(KeyboardButton::VolumeUp));
            }},
        {"pad",
            [this] {
                QAbstractButton *key = padKey(u"Volume up"_s);
                return std::pair<QWidget *, QPoint>(key, key->rect().center());
            }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.place);
        m_sending.packets.clear();
        m_sending.withdrawals.clear();
        const auto [target, at] = place.pointer();
        activate(target->window());

        // Let go while the press's packet connects: it goes on.
        moveClocksTo(0ms);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        moveClocksTo(1000ms); // no repeat while it connects
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        EXPECT_TRUE(m_sending.withdrawals.empty());
        m_sending.connectAll();

        // Let go while a repeat connects: taken back, and nothing follows.
        moveClocksTo(0ms);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        m_sending.connectAll();
        moveClocksTo(500ms);
        ASSERT_EQ(m_sending.packets.size(), 3u);
        EXPECT_TRUE(m_sending.packets.back().connecting);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        EXPECT_EQ(m_sending.withdrawals, std::vector<PacketId> {3});
        moveClocksTo(3000ms);
        EXPECT_EQ(delivered(), QList<QByteArray>(2, keyPacket("KEY_VOLUP")));

        // A repeat already connected at the release is sent as it was.
        moveClocksTo(0ms);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        m_sending.connectAll();
        moveClocksTo(500ms);
        m_sending.connectAll();
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        moveClocksTo(3000ms);
        EXPECT_EQ(delivered(), QList<QByteArray>(4, keyPacket("KEY_VOLUP")));
        m_sending.connectAll();
    }
}

} // namespace
