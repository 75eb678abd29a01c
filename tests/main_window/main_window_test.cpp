#include "event_loop.h"
#include "frames.h"
#include "loopback_tv.h"
#include "main_window.h"
#include "named_child.h"
#include "picture_button.h"
#include "send_machine.h"
#include "settings_file.h"
#include "settings_target.h"
#include "status_panels.h"
#include "status_texts.h"
#include "tv_sending.h"
#include "virtual_keyboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Sample identity: bytes in packets, never an address contacted.
const PcIdentity Identity {"127.0.0.1", "02-00-00-00-00-01"};

// What the window sends for a key or a text, as the test server receives it.
QByteArray keyPacket(const QByteArray &code)
{
    return QByteArray::fromStdString(*buildKeyPacket(Identity, code.toStdString()));
}

QByteArray textPacket(const QByteArray &text)
{
    return QByteArray::fromStdString(*buildTextPacket(Identity, text.toStdString()));
}

// The window's parts, by the names they carry.
QLineEdit *textFieldOf(const MainWindow &window)
{
    return namedChild<QLineEdit>(window, u"textField"_s);
}
QWidget *mainPanelOf(const MainWindow &window)
{
    return namedChild<QWidget>(window, u"mainPanel"_s);
}
QWidget *keyboardPanelOf(const MainWindow &window)
{
    return namedChild<QWidget>(window, u"keyboardPanel"_s);
}
VirtualKeyboard *keyboardOf(const MainWindow &window)
{
    return namedChild<VirtualKeyboard>(window, u"keyboard"_s);
}
StatusPanels *statusBarOf(const MainWindow &window)
{
    return namedChild<StatusPanels>(window, u"statusBar"_s);
}

// The main window wired as start-up wires it, on a settings file of its own.
struct WiredWindow {
    explicit WiredWindow(const QString &settingsPath)
        : sending(settingsPath)
        , window(sending)
    {
        sending.showIn(window);
    }
    TvSending sending;
    MainWindow window;
};

// The main window on a settings file of its own, sending to a loopback TV
// that keeps each connection's bytes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsFile settings(m_settingsPath.toStdString());
        settings.writeString("Samsung_TV", "RemoteHost", "127.0.0.1");
        settings.writeString("Samsung_TV", "RemotePort", std::to_string(m_tv.port()));
        m_wired = std::make_unique<WiredWindow>(m_settingsPath);
        m_window = &m_wired->window;
        m_window->setIdentity(Identity);
    }

    EventLoopSender &packetSender() { return m_wired->sending.sender(); }
    const SettingsTargetSource &sendTargets() const { return m_wired->sending.targets(); }

    QAbstractButton *pictureButton(const char *name) const
    {
        return m_window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    // Clicks and returns what arrived over one connection, or nothing.
    QByteArray clickAndReceive(QAbstractButton *button, int timeoutMs = 5000)
    {
        const qsizetype before = m_received.size();
        button->click();
        if (!runEventsUntil(
                [&] { return m_received.size() > before && !packetSender().isBusy(); }, timeoutMs))
            return {};
        return m_received.back();
    }

    QString panel(int index) const { return statusBarOf(*m_window)->panelText(index); }

    QTemporaryDir m_dir;
    QString m_settingsPath = m_dir.filePath(u"Telequill.ini"_s);
    LoopbackTv m_tv;
    const QList<QByteArray> &m_received = m_tv.closed();
    std::unique_ptr<WiredWindow> m_wired;
    MainWindow *m_window = nullptr;
};

TEST_F(MainWindowTest, PictureButtonsSitWhereTheLayoutSaysAndSendTheirKeys)
{
    const struct {
        const char *button;
        QRect place;
        QByteArray keyCode;
    } cases[] = {
        {"redButton", {0, 8, 60, 35}, "KEY_RED"},
        {"greenButton", {64, 8, 60, 35}, "KEY_GREEN"},
        {"yellowButton", {128, 8, 60, 35}, "KEY_YELLOW"},
        {"blueButton", {192, 8, 60, 35}, "KEY_CYAN"}, // the blue D key
        {"hdmiButton", {632, 8, 73, 40}, "KEY_HDMI"},
        {"sourceButton", {704, 8, 73, 40}, "KEY_SOURCE"},
        {"powerOffButton", {776, 8, 73, 40}, "KEY_POWEROFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QAbstractButton *button = pictureButton(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), c.place);
        EXPECT_EQ(clickAndReceive(button), keyPacket(c.keyCode) + "\r\n");
    }
    EXPECT_EQ(panel(0), u"Key Code Send Ok"_s);
    EXPECT_EQ(panel(1), u"127.0.0.1    Baglandı"_s);
    EXPECT_EQ(panel(2), QString());
}

TEST_F(MainWindowTest, SenderSendsTheTextFieldAsItStands)
{
    QAbstractButton *sender = pictureButton("sendTextButton");
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->geometry(), QRect(520, 4, 73, 43));
    EXPECT_EQ(clickAndReceive(sender), textPacket("develop") + "\r\n");

    for (const QString &text : {u""_s, u"ğüş"_s}) {
        textFieldOf(*m_window)->setText(text);
        EXPECT_EQ(clickAndReceive(sender), textPacket(text.toLocal8Bit()) + "\r\n");
        EXPECT_EQ(textFieldOf(*m_window)->text(), text); // not cleared
    }
}

TEST_F(MainWindowTest, TooLongTextIsNotSentAndSaysSo)
{
    textFieldOf(*m_window)->setText(QString(qsizetype(MaxTextBytes) + 1, u'x'));
    EXPECT_EQ(clickAndReceive(pictureButton("sendTextButton"), 300), QByteArray());
    EXPECT_EQ(panel(0), u"Text too long to send"_s);
    EXPECT_TRUE(m_received.isEmpty());

    textFieldOf(*m_window)->setText(QString(qsizetype(MaxTextBytes), u'x'));
    EXPECT_FALSE(clickAndReceive(pictureButton("sendTextButton")).isEmpty());
}

// Accepts every message box that opens while it lives; keeps their texts.
class BoxCatcher {
public:
    BoxCatcher()
    {
        m_timer.callOnTimeout(&m_timer, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

TEST_F(MainWindowTest, BadPortShowsAnErrorBoxAndTheWindowGoesOn)
{
    SettingsFile(m_settingsPath.toStdString()).writeString("Samsung_TV", "RemotePort", "-1");
    BoxCatcher boxes;
    pictureButton("redButton")->click();
    // "-1" could be a service name: it is looked up off the GUI thread, so
    // the box comes once the lookup is over.
    ASSERT_TRUE(runEventsUntil([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts,
        QStringList {u"'-1' is not a valid port number or service name (RemotePort in "_s
            + m_settingsPath + u")"_s});
    EXPECT_EQ(panel(0), QString());

    SettingsFile(m_settingsPath.toStdString())
        .writeString("Samsung_TV", "RemotePort", std::to_string(m_tv.port()));
    EXPECT_FALSE(clickAndReceive(pictureButton("redButton")).isEmpty());
}

// A held click meets a port made bad since the click before it: the box
// names the setting and the file as well.
TEST_F(MainWindowTest, ABadPortMetByAHeldClickIsNamedWithItsSetting)
{
    SettingsFile settings(m_settingsPath.toStdString());
    // A name: the first click waits for the lookup, so the second is held.
    settings.writeString("Samsung_TV", "RemoteHost", "localhost");
    BoxCatcher boxes;
    pictureButton("redButton")->click();
    pictureButton("greenButton")->click();
    ASSERT_EQ(packetSender().heldCount(), 1);
    settings.writeString("Samsung_TV", "RemotePort", "no-such-port");
    ASSERT_TRUE(runEventsUntil([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts,
        QStringList {u"'no-such-port' is not a valid port number or service name (RemotePort in "_s
            + m_settingsPath + u")"_s});
    // Only the first click reached the TV.
    EXPECT_TRUE(runEventsUntil([&] { return !m_received.isEmpty(); }));
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(m_received.size(), 1);
}

// Once the file has given a TV, a read that finds none keeps it, and the
// connection panel's tooltip says so. Each click checks the target before
// it is made, so that a fault never sends to the built-in address.
TEST_F(MainWindowTest, AFileGoneOrEmptiedKeepsTheTvLastReadAndTheTooltipSaysSo)
{
    const auto clickRed = [&] {
        const SendTarget next = sendTargets().currentTarget();
        if (next.host != "127.0.0.1")
            return false;
        return !clickAndReceive(pictureButton("redButton")).isEmpty();
    };
    const QString used = u"\nUsing the values last read: RemoteHost 127.0.0.1, RemotePort "_s
        + QString::number(m_tv.port()) + u", ConnectTimeout 3000 ms"_s;
    ASSERT_TRUE(clickRed());
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1), QString());

    ASSERT_TRUE(QFile::remove(m_settingsPath));
    ASSERT_TRUE(clickRed());
    EXPECT_EQ(panel(1), u"127.0.0.1    Baglandı"_s);
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1),
        u"Unable to read "_s + m_settingsPath + u": No such file or directory"_s + used);

    QFile emptied(m_settingsPath);
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly));
    emptied.close();
    ASSERT_TRUE(clickRed());
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1),
        u"Unable to read "_s + m_settingsPath + u": RemoteHost is missing in [Samsung_TV]"_s
            + used);

    // Failing at the kept TV: the error's description comes first.
    const quint16 closedPort = closedLoopbackPort();
    SettingsFile(m_settingsPath.toStdString())
        .writeStrings({{"Samsung_TV", "RemoteHost", "127.0.0.1"},
            {"Samsung_TV", "RemotePort", std::to_string(closedPort)}});
    pictureButton("redButton")->click();
    ASSERT_TRUE(runEventsUntil([&] { return !packetSender().isBusy(); }));
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1), u"Connection refused"_s);
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    emptied.close();
    ASSERT_EQ(sendTargets().currentTarget().host, "127.0.0.1");
    pictureButton("redButton")->click();
    ASSERT_TRUE(runEventsUntil([&] { return !packetSender().isBusy(); }));
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1),
        u"Connection refused\n\nUnable to read "_s + m_settingsPath
            + u": RemoteHost is missing in [Samsung_TV]\nUsing the values last read: RemoteHost "
              u"127.0.0.1, RemotePort "_s
            + QString::number(closedPort) + u", ConnectTimeout 3000 ms"_s);
}

TEST_F(MainWindowTest, AFailureExplainsItsCodeAndCountsTheClicksNotSent)
{
    const quint16 closedPort = closedLoopbackPort();
    SettingsFile settings(m_settingsPath.toStdString());
    // A name: the first click waits for the lookup, so the next two are held.
    settings.writeString("Samsung_TV", "RemoteHost", "localhost");
    settings.writeString("Samsung_TV", "RemotePort", std::to_string(closedPort));

    for (int i = 0; i < 3; ++i)
        pictureButton("redButton")->click();
    EXPECT_EQ(panel(2), u"Sending… +2"_s);

    ASSERT_TRUE(runEventsUntil([&] { return !packetSender().isBusy(); }));
    EXPECT_EQ(panel(0), u"Key Code Send Error"_s);
    EXPECT_EQ(panel(1), u"localhost   hata_111"_s);
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1), u"Connection refused"_s);
    EXPECT_EQ(panel(2), u"2 not sent"_s);

    settings.writeString("Samsung_TV", "RemotePort", std::to_string(m_tv.port()));
    EXPECT_FALSE(clickAndReceive(pictureButton("redButton")).isEmpty());
    EXPECT_EQ(panel(1), u"localhost    Baglandı"_s);
    EXPECT_EQ(statusBarOf(*m_window)->panelToolTip(1), QString());
    EXPECT_EQ(panel(2), QString());
}

TEST(StatusPanelTexts, TheLongestTextsOfTheThirdPanelFitIt)
{
    QTemporaryDir dir;
    WiredWindow wired(dir.filePath(u"Telequill.ini"_s));
    MainWindow &window = wired.window;
    window.show();
    const auto *panel = statusBarOf(window)->findChildren<QLabel *>().at(2);
    for (const QString &text : {StatusTexts::activity({true, SendMachine::MaxHeld, 0}),
             StatusTexts::activity({false, 0, 999}), StatusTexts::tvAnswer(TvAnswer::Asking),
             StatusTexts::tvAnswer(TvAnswer::Refused)}) {
        SCOPED_TRACE(text.toStdString());
        statusBarOf(window)->setPanelText(2, text);
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(text) + panel->indent(),
            panel->contentsRect().width());
    }
}

// The whole way, from the TV's bytes on a click's connection to the panels.
TEST_F(MainWindowTest, TheTvsRefusalReachesTheStatusBar)
{
    int bells = 0;
    QObject::connect(&m_wired->sending.presenter(), &SendStatusPresenter::bellRung, m_window,
        [&bells] { ++bells; });
    m_tv.answerWith(QByteArray("\x00\x02\x00tv\x04\x00\x64\x00\x00\x00", 11));
    for (int click = 0; click < 2; ++click) {
        EXPECT_FALSE(clickAndReceive(pictureButton("redButton")).isEmpty());
        ASSERT_TRUE(runEventsUntil([&] { return panel(2) == u"Refused by the TV"_s; }));
        ASSERT_TRUE(runEventsUntil([&] { return packetSender().readerCount() == 0; }));
    }
    EXPECT_EQ(panel(0), u"Key Code Send Error"_s);
    EXPECT_EQ(panel(1), u"127.0.0.1    Baglandı"_s);
    EXPECT_EQ(bells, 1);
}

TEST_F(MainWindowTest, NothingIsSentAfterTheWindowCloses)
{
    m_window->close();
    pictureButton("redButton")->click();
    runEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(m_received.isEmpty());
}

// Presses and releases the on-screen key the way the pointer would.
void pressKey(VirtualKeyboard &keyboard, KeyboardButton button)
{
    const KeyRect r = keyboard.buttonRect(button);
    const QPointF at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, keyboard.mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, keyboard.mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &release);
}

// Waits for the next packet; an empty array when none came.
QByteArray nextPacket(const QList<QByteArray> &received, qsizetype before)
{
    if (!runEventsUntil([&] { return received.size() > before; }))
        return {};
    return received.back();
}

TEST_F(MainWindowTest, TvKeysLeaveTheTextAloneAndTypingKeysShowTheBuffer)
{
    VirtualKeyboard &keyboard = *keyboardOf(*m_window);
    keyboard.grab(); // lays the keys out

    qsizetype before = m_received.size();
    pressKey(keyboard, KeyboardButton::VolumeUp);
    EXPECT_EQ(nextPacket(m_received, before), keyPacket("KEY_VOLUP") + "\r\n");
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"develop"_s);

    pressKey(keyboard, KeyboardButton::A); // the sample text is not the user's: replaced
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"a"_s);
    before = m_received.size();
    pressKey(keyboard, KeyboardButton::Mute);
    EXPECT_EQ(nextPacket(m_received, before), keyPacket("KEY_MUTE") + "\r\n");
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"a"_s);
    pressKey(keyboard, KeyboardButton::B);
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"ab"_s);
    pressKey(keyboard, KeyboardButton::Clear);
    EXPECT_EQ(textFieldOf(*m_window)->text(), QString());
    runEventsUntil([] { return false; }, 200);
    EXPECT_EQ(m_received.size(), before + 1);
}

// Typing, pasting and deleting in the field: the next on-screen letter
// appends to what the field holds.
TEST_F(MainWindowTest, UserEditsOfTheTextFieldAreKept)
{
    VirtualKeyboard &keyboard = *keyboardOf(*m_window);
    keyboard.grab();
    QLineEdit &field = *textFieldOf(*m_window);
    QApplication::clipboard()->setText(u"\u011f!"_s); // g with breve: two bytes

    const struct {
        const char *edit;
        std::function<void()> act;
        KeyboardButton then;
        QString expected;
    } steps[] = {
        // clang-format off
        {"typing", [&] { QTest::keyClicks(&field, u"xy"_s); }, KeyboardButton::A, u"developxya"_s},
        {"deleting", [&] { QTest::keyClick(&field, Qt::Key_Backspace); }, KeyboardButton::B,
            u"developxyb"_s},
        {"pasting", [&] { QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier); },
            KeyboardButton::C, u"developxyb\u011f!c"_s},
        {"clearing", [&] { QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
                             QTest::keyClick(&field, Qt::Key_Delete); },
            KeyboardButton::D, u"d"_s},
        // clang-format on
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.edit);
        step.act();
        pressKey(keyboard, step.then);
        EXPECT_EQ(field.text(), step.expected);
    }
    // A whole character goes, not one of its bytes.
    field.setText(QString());
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    pressKey(keyboard, KeyboardButton::E);
    EXPECT_EQ(field.text(), u"\u011fe"_s);
}

TEST_F(MainWindowTest, ReturnInTheTextFieldSendsIt)
{
    textFieldOf(*m_window)->setText(u"hello"_s);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const qsizetype before = m_received.size();
        QTest::keyClick(textFieldOf(*m_window), key);
        EXPECT_EQ(nextPacket(m_received, before), textPacket("hello") + "\r\n");
    }
}

// With the focus on the on-screen keyboard, the PC's keys reach the TV or type.
TEST_F(MainWindowTest, PcKeysActOnTheFocusedKeyboard)
{
    VirtualKeyboard &keyboard = *keyboardOf(*m_window);
    keyboard.grab();
    const struct {
        Qt::Key key;
        QByteArray code;
    } remoteKeys[] = {
        {Qt::Key_Up, "KEY_UP"},
        {Qt::Key_Right, "KEY_RIGHT"},
        {Qt::Key_Return, "KEY_ENTER"},
        {Qt::Key_PageDown, "KEY_CHDOWN"},
        {Qt::Key_PageUp, "KEY_CHUP"},
        {Qt::Key_Escape, "KEY_RETURN"},
        {Qt::Key_VolumeDown, "KEY_VOLDOWN"},
    };
    for (const auto &k : remoteKeys) {
        SCOPED_TRACE(k.code.constData());
        const qsizetype before = m_received.size();
        QTest::keyClick(&keyboard, k.key);
        EXPECT_EQ(nextPacket(m_received, before), keyPacket(k.code) + "\r\n");
    }
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"develop"_s);

    QTest::keyClicks(&keyboard, u"Hi 2!"_s);
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"Hi 2!"_s);
    QTest::keyClick(&keyboard, Qt::Key_Backspace);
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"Hi 2"_s);
    pressKey(keyboard, KeyboardButton::X);
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"Hi 2x"_s);
}

struct PictureButtonCase {
    const char *button;
    QString name;
    QKeySequence shortcut;
    QByteArray packet;
};

class PictureButtonKeys : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_window->show();
        QApplication::setActiveWindow(m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    QList<PictureButtonCase> cases() const
    {
        return {
            {"redButton", u"Red"_s, Qt::Key_F5, keyPacket("KEY_RED")},
            {"greenButton", u"Green"_s, Qt::Key_F6, keyPacket("KEY_GREEN")},
            {"yellowButton", u"Yellow"_s, Qt::Key_F7, keyPacket("KEY_YELLOW")},
            {"blueButton", u"Blue"_s, Qt::Key_F8, keyPacket("KEY_CYAN")},
            {"sendTextButton", u"Send text"_s, Qt::CTRL | Qt::Key_Return, textPacket("develop")},
            {"hdmiButton", u"HDMI"_s, Qt::Key_F9, keyPacket("KEY_HDMI")},
            {"sourceButton", u"Source"_s, Qt::Key_F10, keyPacket("KEY_SOURCE")},
            {"powerOffButton", u"Power off"_s, Qt::CTRL | Qt::SHIFT | Qt::Key_P,
                keyPacket("KEY_POWEROFF")},
        };
    }
};

TEST_F(PictureButtonKeys, NamedWithTooltipsAndPressedByTheirShortcuts)
{
    for (const PictureButtonCase &c : cases()) {
        SCOPED_TRACE(c.button);
        QAbstractButton *button = pictureButton(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), c.name);
        EXPECT_TRUE(button->toolTip().startsWith(c.name)) << button->toolTip().toStdString();
        EXPECT_TRUE(button->toolTip().contains(c.shortcut.toString(QKeySequence::NativeText)))
            << button->toolTip().toStdString();
        const qsizetype before = m_received.size();
        QTest::keySequence(m_window, c.shortcut);
        EXPECT_EQ(nextPacket(m_received, before), c.packet + "\r\n");
    }
    // A slip of the finger does not switch the TV off.
    const qsizetype before = m_received.size();
    for (const QKeySequence &slip : {QKeySequence(Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_P),
             QKeySequence(Qt::SHIFT | Qt::Key_P)})
        QTest::keySequence(m_window, slip);
    runEventsUntil([] { return false; }, 300);
    EXPECT_EQ(m_received.size(), before);
}

// Tab walks the field, the keyboard, then the picture buttons left to right;
// Space presses the one that has the focus.
TEST_F(PictureButtonKeys, TabReachesEachButtonAndSpacePressesIt)
{
    textFieldOf(*m_window)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), keyboardOf(*m_window));
    for (const PictureButtonCase &c : cases()) {
        SCOPED_TRACE(c.button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), pictureButton(c.button));
        const qsizetype before = m_received.size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(nextPacket(m_received, before), c.packet + "\r\n");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), textFieldOf(*m_window));
}

// What a screen reader reads for the field and the keyboard.
TEST_F(MainWindowTest, TextFieldAndKeyboardAreNamed)
{
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(textFieldOf(*m_window));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), u"Text to send"_s);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    QAccessibleInterface *keyboard = QAccessible::queryAccessibleInterface(keyboardOf(*m_window));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(QAccessible::Name), u"On-screen keyboard"_s);
    EXPECT_EQ(keyboard->childCount(), 59);
}

// The TV keys that only the on-screen keyboard had are sent by their
// shortcuts whichever control has the focus, and leave the text alone.
TEST_F(PictureButtonKeys, TvKeyShortcutsSendFromEveryControl)
{
    const struct {
        QKeySequence keys;
        QByteArray code;
    } shortcuts[] = {
        {Qt::Key_F1, "KEY_RSS"},
        {Qt::Key_F2, "KEY_TOOLS"},
        {Qt::Key_F3, "KEY_INFO"},
        {Qt::Key_F4, "KEY_EXIT"},
        {Qt::Key_F11, "KEY_CH_LIST"},
        {Qt::Key_F12, "KEY_PRECH"},
        {Qt::CTRL | Qt::Key_M, "KEY_MENU"},
    };
    QWidget *focusTargets[]
        = {textFieldOf(*m_window), keyboardOf(*m_window), pictureButton("hdmiButton")};
    for (QWidget *target : focusTargets) {
        target->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), target);
        for (const auto &s : shortcuts) {
            SCOPED_TRACE((target->objectName() + u' ' + s.keys.toString()).toStdString());
            const qsizetype before = m_received.size();
            QTest::keySequence(target, s.keys);
            EXPECT_EQ(nextPacket(m_received, before), keyPacket(s.code) + "\r\n");
        }
    }
    EXPECT_EQ(textFieldOf(*m_window)->text(), u"develop"_s);
    EXPECT_EQ(keyboardOf(*m_window)->buffer(), "");
}

// The entries of the menu `open` brings up, if any; it is answered by
// choosing its first entry from the keyboard, or by Escape. The watch is
// bounded, so a menu that fails to show ends the wait instead of hanging the
// test.
QStringList menuOpenedBy(const std::function<void()> &open, bool chooseFirst)
{
    QStringList entries;
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (++ticks > 200)
                watch.stop();
            return;
        }
        watch.stop();
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        const QList<int> keys
            = chooseFirst ? QList<int> {Qt::Key_Down, Qt::Key_Return} : QList<int> {Qt::Key_Escape};
        for (const int key : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        }
        menu->close();
    });
    watch.start(10);
    open();
    watch.stop();
    return entries;
}

// Right click on `target`, choosing the first entry of the menu it brings up.
QStringList rightClickChoosingOptions(QWidget *target)
{
    return menuOpenedBy(
        [target] {
            const QPoint at = target->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
        },
        true);
}

TEST_F(MainWindowTest, ContextMenuOutsideTheKeyboardAsksForTheOptions)
{
    m_window->show();
    int requests = 0;
    QObject::connect(
        m_window, &MainWindow::optionsRequested, m_window, [&requests] { ++requests; });
    const struct {
        const char *name;
        QWidget *target;
        bool offersOptions;
    } cases[] = {
        {"status bar", statusBarOf(*m_window), true},
        {"main panel", mainPanelOf(*m_window), true},
        {"picture button", pictureButton("redButton"), true},
        {"on-screen keyboard", keyboardOf(*m_window), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = requests;
        const QStringList entries = rightClickChoosingOptions(c.target);
        const QStringList offered = c.offersOptions
            ? QStringList {u"Options\u2026"_s, u"Remote\u2026"_s}
            : QStringList {};
        EXPECT_EQ(entries, offered);
        EXPECT_EQ(requests, before + (c.offersOptions ? 1 : 0));
    }
    EXPECT_TRUE(m_received.isEmpty()); // a right click is no key press
}

TEST(MainWindowLook, GeometryAndCaptions)
{
    QTemporaryDir dir;
    WiredWindow wired(dir.filePath(u"Telequill.ini"_s));
    MainWindow &window = wired.window;
    EXPECT_EQ(window.windowTitle(), u"Telequill  V0.1"_s);
    EXPECT_EQ(window.size(), QSize(860, 283));
    EXPECT_EQ(mainPanelOf(window)->geometry(), QRect(0, 0, 860, 260));
    EXPECT_EQ(statusBarOf(window)->geometry(), QRect(0, 260, 860, 23));
    EXPECT_EQ(textFieldOf(window)->geometry(), QRect(288, 8, 233, 34));
    EXPECT_EQ(textFieldOf(window)->text(), u"develop"_s);
    EXPECT_EQ(keyboardPanelOf(window)->geometry(), QRect(8, 48, 913, 209));
    EXPECT_EQ(keyboardPanelOf(window)->parentWidget(), mainPanelOf(window)); // clipped by it
    EXPECT_EQ(textFieldOf(window)->nextInFocusChain(), keyboardPanelOf(window));
    EXPECT_EQ(keyboardOf(window)->parentWidget(), keyboardPanelOf(window));
    EXPECT_EQ(keyboardOf(window)->pos(), QPoint(0, 0));

    window.show();
    ASSERT_TRUE(runEventsUntil([&] { return keyboardOf(window)->hasFocus(); }));
}

QWidget *padWindowOf(const MainWindow &window)
{
    return window.findChild<QWidget *>(u"padWindow"_s);
}

QAbstractButton *padKey(const MainWindow &window, const QString &name)
{
    const QWidget *pad = padWindowOf(window);
    for (QAbstractButton *button :
        pad ? pad->findChildren<QAbstractButton *>() : QList<QAbstractButton *> {}) {
        if (button->accessibleName() == name)
            return button;
    }
    return nullptr;
}

// Every control of the window itself (not of the pad's) with its place, to
// compare before and after.
QList<std::pair<QString, QRect>> placesOf(const MainWindow &window)
{
    QList<std::pair<QString, QRect>> places;
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (child->window() == &window)
            places.append({child->objectName(), child->geometry()});
    }
    return places;
}

// Ctrl+R from either window shows and hides the pad in a tool window of
// its own; the main window keeps its size and every control where it is.
TEST_F(PictureButtonKeys, CtrlRShowsAndHidesThePadBesideTheWindow)
{
    const auto places = placesOf(*m_window);
    EXPECT_EQ(padWindowOf(*m_window), nullptr); // a hidden pad costs nothing
    int changes = 0;
    QObject::connect(m_window, &MainWindow::padPlaceChanged, m_window, [&changes] { ++changes; });

    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_R));
    QWidget *pad = padWindowOf(*m_window);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->windowType(), Qt::Tool);
    EXPECT_EQ(pad->windowTitle(), u"Remote"_s);
    EXPECT_TRUE(m_window->isPadShown());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m_window->size(), QSize(860, 283));
    EXPECT_EQ(placesOf(*m_window), places);
    ASSERT_NE(padKey(*m_window, u"Volume up"_s), nullptr);
    const std::optional<QPoint> shownAt = m_window->padPosition();
    ASSERT_TRUE(shownAt.has_value());

    QApplication::setActiveWindow(pad);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    QTest::keySequence(pad, QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(m_window->isPadShown());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m_window->padPosition(), shownAt); // kept for the next time

    QApplication::setActiveWindow(m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(m_window->padPosition(), shownAt);
    EXPECT_EQ(changes, 3);

    // Closing it from its title bar is hiding it.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close); // as from the window system
    QApplication::instance()->notify(pad, &close); // which sendEvent() would undo
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(m_window->isPadShown());
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(placesOf(*m_window), places);
    EXPECT_TRUE(m_received.isEmpty()); // showing the pad sends nothing

    // The application closing it as it quits is no choice of the user's.
    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_R));
    ASSERT_TRUE(m_window->isPadShown());
    pad->close();
    EXPECT_TRUE(m_window->isPadShown());
    EXPECT_EQ(changes, 5);
}

// Shown at a place of an earlier run: its frame there once it shows (the
// offscreen platform draws a frame too), and no change to keep.
TEST_F(MainWindowTest, ThePadShowsWhereItWasAskedTo)
{
    int changes = 0;
    QObject::connect(m_window, &MainWindow::padPlaceChanged, m_window, [&changes] { ++changes; });
    m_window->showPad(QPoint(40, 30));
    ASSERT_NE(padWindowOf(*m_window), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(padWindowOf(*m_window)));
    EXPECT_TRUE(m_window->isPadShown());
    EXPECT_EQ(m_window->padPosition(), QPoint(40, 30));
    EXPECT_EQ(padWindowOf(*m_window)->frameGeometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(changes, 0);
}

// The pad's keys go the way of every other key: the same packets, status
// texts and failures.
TEST_F(MainWindowTest, PadKeysSendThroughTheWindowsSender)
{
    m_window->showPad(std::nullopt);
    const struct {
        QString name;
        QByteArray code;
    } keys[] = {
        {u"Volume up"_s, "KEY_VOLUP"},
        {u"5"_s, "KEY_5"},
        {u"Play"_s, "KEY_PLAY"},
        {u"Blue"_s, "KEY_CYAN"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name.toStdString());
        QAbstractButton *key = padKey(*m_window, k.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(clickAndReceive(key), keyPacket(k.code) + "\r\n");
        EXPECT_EQ(panel(0), u"Key Code Send Ok"_s);
        EXPECT_EQ(panel(1), u"127.0.0.1    Baglandı"_s);
    }

    SettingsFile(m_settingsPath.toStdString())
        .writeString("Samsung_TV", "RemotePort", std::to_string(closedLoopbackPort()));
    padKey(*m_window, u"Mute"_s)->click();
    ASSERT_TRUE(runEventsUntil([&] { return !packetSender().isBusy(); }));
    EXPECT_EQ(panel(0), u"Key Code Send Error"_s);
    EXPECT_EQ(panel(1), u"127.0.0.1   hata_111"_s);
    EXPECT_EQ(m_received.size(), std::size(keys));
}

// What the pad asks before it repeats a held key: a packet connecting, or
// one waiting behind it, would hold the repeat up.
TEST_F(MainWindowTest, SendingIsBusyWhileAPacketConnectsOrWaits)
{
    TvSending &sending = m_wired->sending;
    EXPECT_FALSE(sending.isSending());
    // A name: the first packet waits for the lookup, so the second is held.
    SettingsFile(m_settingsPath.toStdString()).writeString("Samsung_TV", "RemoteHost", "localhost");
    m_window->sendKey("KEY_VOLUP");
    EXPECT_TRUE(sending.isSending());
    m_window->sendKey("KEY_VOLUP");
    ASSERT_EQ(packetSender().heldCount(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return packetSender().heldCount() == 0; }));
    ASSERT_TRUE(runEventsUntil([&] { return !sending.isSending(); }));
    EXPECT_TRUE(runEventsUntil([&] { return m_received.size() == 2; }));
}

// The Menu key (which the platform turns into a keyboard context menu event
// for the window) and Shift+F10 open the focused control's menu from every
// control: the window's own from the keyboard and the buttons, the field's
// editing entries followed by the window's, the pad's in the pad.
TEST_F(MainWindowTest, MenuKeyAndShiftF10OpenTheMenuFromEveryControl)
{
    m_window->show();
    QApplication::setActiveWindow(m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    const QStringList windowMenu {u"Options\u2026"_s, u"Remote\u2026"_s};
    QList<std::pair<QWidget *, QStringList>> controls {{keyboardOf(*m_window), windowMenu}};
    for (PictureButton *button : m_window->findChildren<PictureButton *>())
        controls.append({button, windowMenu});
    m_window->showPad(std::nullopt);
    QWidget *pad = padWindowOf(*m_window);
    controls.append({padKey(*m_window, u"Enter"_s), {u"Remote\u2026"_s}});
    controls.append({padKey(*m_window, u"Power off"_s), {u"Remote\u2026"_s}});
    const struct {
        const char *name;
        std::function<void(QWindow *)> press;
    } routes[] = {
        {"Menu key",
            [](QWindow *window) {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(window, &event);
            }},
        {"Shift+F10",
            [](QWindow *window) { QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto &route : routes) {
        for (const auto &[control, expected] : controls) {
            SCOPED_TRACE(route.name);
            SCOPED_TRACE(control->accessibleName().toStdString());
            QWidget *window = control->window();
            window->activateWindow();
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control);
            EXPECT_EQ(menuOpenedBy([&] { route.press(window->windowHandle()); }, false), expected);
        }
        SCOPED_TRACE(route.name);
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
        textFieldOf(*m_window)->setFocus();
        const QStringList fieldMenu
            = menuOpenedBy([&] { route.press(m_window->windowHandle()); }, false);
        ASSERT_GT(fieldMenu.size(), windowMenu.size());
        EXPECT_EQ(fieldMenu.mid(fieldMenu.size() - 2), windowMenu);
        EXPECT_TRUE(fieldMenu.front().contains(u"Undo"_s)) << fieldMenu.join(u',').toStdString();
    }
    EXPECT_NE(pad, nullptr);
    EXPECT_TRUE(m_received.isEmpty()); // opening a menu sends nothing
}

} // namespace
