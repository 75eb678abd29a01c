/*
 * Drives the main window end to end against a loopback TCP server that stands in for the TV. Each
 * fixture test writes a temporary settings file that points at the server's port, builds the
 * window on it and sets a fixed identity, so expected bytes can be built with buildKeyPacket and
 * buildTextPacket. The server stores each connection's bytes in m_received when that connection
 * closes, and runEventsUntil spins the event loop until the window's packet sender is idle. Other
 * tests cover status panel texts, the error box, context menus, the on-screen keyboard and the
 * window's fixed geometry.
 */
#include "event_loop.h"
#include "frames.h"
#include "main_window.h"
#include "packet_sender.h"
#include "send_texts.h"
#include "settings_file.h"
#include "status_panels.h"
#include "virtual_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sample identity: bytes in packets, never an address contacted.
const PcIdentity Identity{"127.0.0.1", "02-00-00-00-00-01"};

// The main window on a settings file of its own, sending to a loopback TV
// that keeps each connection's bytes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, and the settings below are written with the
        // port it chose, so no fixed port is needed.
        ASSERT_TRUE(m_tv.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_tv, &QTcpServer::newConnection, &m_tv, [this] { accept(); });
        // The Samsung_TV section's RemoteHost and RemotePort point the window at the loopback
        // server before the window is built.
        SettingsFile settings(m_settingsPath);
        settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"127.0.0.1"_s);
        settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(m_tv.serverPort()));
        m_window = std::make_unique<MainWindow>(m_settingsPath);
        // Set after construction so that every packet carries the sample identity the expected
        // bytes are built from.
        m_window->identity = Identity;
    }

    // Finds a picture button by object name and yields null if none exists, which callers check
    // with ASSERT_NE before using it.
    QAbstractButton *pictureButton(const char *name) const
    {
        return m_window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    // Clicks and returns what arrived over one connection, or nothing.
    QByteArray clickAndReceive(QAbstractButton *button, int timeoutMs = 5000)
    {
        // The count is taken before the click so the wait below sees a new connection and not one
        // left from an earlier send.
        const qsizetype before = m_received.size();
        button->click();
        // Waits for a new connection and for the sender to finish, so panel texts read afterwards
        // describe the completed send. On timeout an empty array comes back, which tests use to
        // show that nothing was sent.
        if (!runEventsUntil(
                [&] { return m_received.size() > before && !m_window->packetSender().isBusy(); },
                timeoutMs))
            return {};
        return m_received.back();
    }

    QString panel(int index) const { return m_window->statusBar->panelText(index); }

    // Members initialise in declaration order, so the directory must come before the path built
    // from it; the window, declared last, is destroyed first.
    QTemporaryDir m_dir;
    QString m_settingsPath = m_dir.filePath(u"Telequill.ini"_s);
    QTcpServer m_tv;
    QList<QByteArray> m_received;
    std::unique_ptr<MainWindow> m_window;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_tv.nextPendingConnection()) {
            // The buffer is shared by both lambdas and freed in the disconnected handler; using
            // the socket as their context ties the lambdas to the socket's lifetime.
            auto *bytes = new QByteArray;
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, bytes] { *bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, bytes] {
                // Bytes still unread at disconnect are added, because the peer may close before
                // the last readyRead is handled.
                m_received << *bytes + socket->readAll();
                delete bytes;
            });
        }
    }
};

TEST_F(MainWindowTest, PictureButtonsSitWhereTheLayoutSaysAndSendTheirKeys)
{
    // Each place is the button's geometry within its parent; each key code must arrive as a key
    // packet followed by CRLF.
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
        // Every click arrives as its own connection, so the last entry of m_received holds exactly
        // this button's packet.
        EXPECT_EQ(clickAndReceive(button), *buildKeyPacket(Identity, c.keyCode) + "\r\n");
    }
    // After the last send succeeds, panel 0 reports success, panel 1 shows the host with the
    // connected text, and panel 2 is empty because nothing is held.
    EXPECT_EQ(panel(0), u"Key Code Send Ok"_s);
    EXPECT_EQ(panel(1), u"127.0.0.1    Baglandı"_s);
    EXPECT_EQ(panel(2), QString());
}

TEST_F(MainWindowTest, SenderSendsTheTextFieldAsItStands)
{
    QAbstractButton *sender = pictureButton("sendTextButton");
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->geometry(), QRect(520, 4, 73, 43));
    // Without any edit the field holds its initial "develop", and that is what is sent.
    EXPECT_EQ(clickAndReceive(sender), *buildTextPacket(Identity, "develop") + "\r\n");

    // An empty text still sends a packet, and non-ASCII text is encoded with toLocal8Bit, so the
    // expected bytes follow the run's local encoding.
    for (const QString &text : {u""_s, u"ğüş"_s}) {
        m_window->textField->setText(text);
        EXPECT_EQ(clickAndReceive(sender), *buildTextPacket(Identity, text.toLocal8Bit()) + "\r\n");
        EXPECT_EQ(m_window->textField->text(), text); // not cleared
    }
}

TEST_F(MainWindowTest, TooLongTextIsNotSentAndSaysSo)
{
    // One ASCII 'x' over MaxTextBytes, since each such character is one byte. The short 300 ms
    // timeout is enough because nothing should arrive.
    m_window->textField->setText(QString(MaxTextBytes + 1, u'x'));
    EXPECT_EQ(clickAndReceive(pictureButton("sendTextButton"), 300), QByteArray());
    EXPECT_EQ(panel(0), u"Text too long to send"_s);
    EXPECT_TRUE(m_received.isEmpty());

    // Exactly MaxTextBytes characters are sent, so the limit itself is allowed.
    m_window->textField->setText(QString(MaxTextBytes, u'x'));
    EXPECT_FALSE(clickAndReceive(pictureButton("sendTextButton")).isEmpty());
}

TEST_F(MainWindowTest, BadPortShowsAnErrorBoxAndTheWindowGoesOn)
{
    // Only the port is rewritten, after the window was built; the error below shows the window
    // reads the port again when a button is clicked.
    SettingsFile(m_settingsPath).writeString(u"Samsung_TV"_s, u"RemotePort"_s, u"bogus"_s);
    QString shown;
    // The modal error box blocks click(); this zero timer fires inside the box's own event loop,
    // records its text and closes it. If no box appears, shown stays empty and the check below
    // fails.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    pictureButton("redButton")->click();
    EXPECT_NE(shown.indexOf(u"'bogus'"_s), -1) << shown.toStdString();
    // No send was attempted, so panel 0 keeps its empty text.
    EXPECT_EQ(panel(0), QString());

    SettingsFile(m_settingsPath)
        .writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(m_tv.serverPort()));
    // Restoring the port is enough for the same window to send again.
    EXPECT_FALSE(clickAndReceive(pictureButton("redButton")).isEmpty());
}

TEST_F(MainWindowTest, AFailureExplainsItsCodeAndCountsTheClicksNotSent)
{
    quint16 closedPort = 0;
    {
        // The probe closes its port when it goes out of scope, so connecting there is refused.
        QTcpServer probe; // a port that was free a moment ago and is closed now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    SettingsFile settings(m_settingsPath);
    // A name: the first click waits for the lookup, so the next two are held.
    settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"localhost"_s);
    settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(closedPort));

    // Three quick clicks: the first waits for the name lookup while the other two are held, hence
    // "+2".
    for (int i = 0; i < 3; ++i)
        pictureButton("redButton")->click();
    EXPECT_EQ(panel(2), u"Sending… +2"_s);

    ASSERT_TRUE(runEventsUntil([&] { return !m_window->packetSender().isBusy(); }));
    // The refused connection fails the first send; panel 1 shows the refusal's code, the tooltip
    // its text, and the two held clicks are counted as not sent.
    EXPECT_EQ(panel(0), u"Key Code Send Error"_s);
    EXPECT_EQ(panel(1), u"localhost   hata_111"_s);
    EXPECT_EQ(m_window->statusBar->panelToolTip(1), u"Connection refused"_s);
    EXPECT_EQ(panel(2), u"2 not sent"_s);

    // The same settings object rewrites the port the next click will read.
    settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(m_tv.serverPort()));
    EXPECT_FALSE(clickAndReceive(pictureButton("redButton")).isEmpty());
    // A success brings back the connected text and clears both the tooltip and the not-sent count.
    EXPECT_EQ(panel(1), u"localhost    Baglandı"_s);
    EXPECT_EQ(m_window->statusBar->panelToolTip(1), QString());
    EXPECT_EQ(panel(2), QString());
}

TEST(StatusPanelTexts, TheLongestActivityTextsFitTheirPanel)
{
    QTemporaryDir dir;
    MainWindow window(dir.filePath(u"Telequill.ini"_s));
    // The window is shown so the status labels get their real widths.
    window.show();
    // The third label is taken as panel 2, the activity panel.
    const auto *panel = window.statusBar->findChildren<QLabel *>().at(2);
    // Busy with the most held clicks, and idle with 999 not sent, are taken as the widest activity
    // texts.
    for (const QString &text :
        {SendTexts::activity(true, PacketSender::MaxHeld, 0), SendTexts::activity(false, 0, 999)}) {
        SCOPED_TRACE(text.toStdString());
        window.statusBar->setPanelText(2, text);
        // The text's advance plus the label's indent must fit inside its contents rect, or the
        // text would be cut off.
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(text) + panel->indent(),
            panel->contentsRect().width());
    }
}

TEST_F(MainWindowTest, NothingIsSentAfterTheWindowCloses)
{
    m_window->close();
    pictureButton("redButton")->click();
    // The predicate never holds, so this just runs events for 200 ms, giving any late send time to
    // arrive.
    runEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(m_received.isEmpty());
}

// Presses and releases the on-screen key the way the pointer would.
void pressKey(VirtualKeyboard &keyboard, KeyboardButton button)
{
    // The press lands at the centre of the key's rectangle, in keyboard coordinates, with the
    // global position mapped from it.
    const KeyRect r = keyboard.buttonRect(button);
    const QPointF at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, keyboard.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &press);
    // The release reports no buttons held, as a real release does.
    QMouseEvent release(QEvent::MouseButtonRelease, at, keyboard.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &release);
}

TEST_F(MainWindowTest, KeyboardTvKeysSendAndTypingKeysFillTheTextField)
{
    VirtualKeyboard &keyboard = *m_window->keyboard;
    // Rendering the widget forces its layout, so buttonRect returns real rectangles without
    // showing the window.
    keyboard.grab(); // lays the keys out
    m_window->textField->setText(u"typed on the PC"_s);

    const qsizetype before = m_received.size();
    pressKey(keyboard, KeyboardButton::VolumeUp);
    // Only the connection is awaited here; the text field is checked next to show a TV key leaves
    // it untouched.
    ASSERT_TRUE(runEventsUntil([&] { return m_received.size() > before; }));
    EXPECT_EQ(m_received.back(), *buildKeyPacket(Identity, "KEY_VOLUP") + "\r\n");
    EXPECT_EQ(m_window->textField->text(), u"typed on the PC"_s);

    pressKey(keyboard, KeyboardButton::A);
    // Typing replaced the field with the keyboard's buffer, which already held the VolumeUp key's
    // caption, plus the typed letter.
    EXPECT_EQ(m_window->textField->text(), u"VOLUPa"_s); // the TV key's caption went to the buffer
    pressKey(keyboard, KeyboardButton::Clear);
    EXPECT_EQ(m_window->textField->text(), QString());
    // Runs events for 200 ms so that any packet from the typing keys or Clear would arrive;
    // exactly one connection since the start means they sent nothing.
    runEventsUntil([] { return false; }, 200);
    EXPECT_EQ(m_received.size(), before + 1);
}

// Right click on `target`: the menu it brings up, if any, is recorded and
// answered by choosing its first entry. The watch is bounded, so a menu that
// fails to show ends the wait instead of hanging the test.
QStringList rightClickChoosingOptions(QWidget *target)
{
    QStringList entries;
    QTimer watch;
    // Polls every 10 ms, and after 200 ticks without a menu (about two seconds) stops, so the
    // caller's wait ends.
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (++ticks > 200)
                watch.stop();
            return;
        }
        watch.stop();
        for (QAction *action : menu->actions())
            entries << action->text();
        // As the user would: the first entry, chosen from the keyboard.
        for (const int key : {Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        }
        // Closing the menu here ends its nested event loop even if Return did not.
        menu->close();
    });
    watch.start(10);
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // The event is handled synchronously; a menu shown with its own event loop lets the timer
    // above fire inside it.
    QApplication::sendEvent(target, &event);
    // Stops the timer in case no menu appeared and the event returned before it timed out.
    watch.stop();
    return entries;
}

TEST_F(MainWindowTest, ContextMenuOutsideTheKeyboardAsksForTheOptions)
{
    // The window is shown so its popup menu can become the active popup widget.
    m_window->show();
    int requests = 0;
    QObject::connect(m_window.get(), &MainWindow::optionsRequested, m_window.get(),
                     [&requests] { ++requests; });
    const struct {
        const char *name;
        QWidget *target;
        bool offersOptions;
    } cases[] = {
        {"status bar", m_window->statusBar, true},
        {"main panel", m_window->mainPanel, true},
        {"picture button", pictureButton("redButton"), true},
        {"on-screen keyboard", m_window->keyboard, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = requests;
        const QStringList entries = rightClickChoosingOptions(c.target);
        // The offering widgets give a single "Options…" entry; the keyboard opens no menu at all.
        EXPECT_EQ(entries, c.offersOptions ? QStringList {u"Options\u2026"_s} : QStringList {});
        // Choosing the entry emits optionsRequested exactly once per right click.
        EXPECT_EQ(requests, before + (c.offersOptions ? 1 : 0));
    }
    EXPECT_TRUE(m_received.isEmpty()); // a right click is no key press
}

TEST(MainWindowLook, GeometryAndCaptions)
{
    QTemporaryDir dir;
    MainWindow window(dir.filePath(u"Telequill.ini"_s));
    EXPECT_EQ(window.windowTitle(), u"Telequill  V0.1"_s);
    EXPECT_EQ(window.size(), QSize(860, 283));
    EXPECT_EQ(window.mainPanel->geometry(), QRect(0, 0, 860, 260));
    EXPECT_EQ(window.statusBar->geometry(), QRect(0, 260, 860, 23));
    EXPECT_EQ(window.textField->geometry(), QRect(288, 8, 233, 34));
    EXPECT_EQ(window.textField->text(), u"develop"_s);
    // At x 8 and 913 wide the keyboard panel reaches x 921, past the main panel's 860, so its
    // right part is cut off.
    EXPECT_EQ(window.keyboardPanel->geometry(), QRect(8, 48, 913, 209));
    EXPECT_EQ(window.keyboardPanel->parentWidget(), window.mainPanel); // clipped by it
    EXPECT_EQ(window.textField->nextInFocusChain(), window.keyboardPanel);
    EXPECT_EQ(window.keyboard->parentWidget(), window.keyboardPanel);
    EXPECT_EQ(window.keyboard->pos(), QPoint(0, 0));

    window.show();
    // Once the window is shown, focus ends on the keyboard.
    ASSERT_TRUE(runEventsUntil([&] { return window.keyboard->hasFocus(); }));
}

} // namespace
