#include "event_loop.h"
#include "frames.h"
#include "main_window.h"
#include "packet_sender.h"
#include "settings_file.h"
#include "status_panels.h"
#include "tv_key_codes.h"
#include "virtual_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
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
        ASSERT_TRUE(m_tv.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_tv, &QTcpServer::newConnection, &m_tv, [this] { accept(); });
        SettingsFile settings(m_settingsPath);
        settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"127.0.0.1"_s);
        settings.writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(m_tv.serverPort()));
        m_window = std::make_unique<TfrmMain>(m_settingsPath);
        m_window->Identity = Identity;
    }

    QAbstractButton *Button(const char *name) const
    {
        return m_window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    // Clicks and returns what arrived over one connection, or nothing.
    QByteArray ClickAndReceive(QAbstractButton *button, int timeoutMs = 5000)
    {
        const qsizetype before = m_received.size();
        button->click();
        if (!RunEventsUntil(
                [&] { return m_received.size() > before && !m_window->Sender().isBusy(); },
                timeoutMs))
            return {};
        return m_received.back();
    }

    QString Panel(int index) const { return m_window->StatusBar1->PanelText(index); }

    QTemporaryDir m_dir;
    QString m_settingsPath = m_dir.filePath(u"Telequill.ini"_s);
    QTcpServer m_tv;
    QList<QByteArray> m_received;
    std::unique_ptr<TfrmMain> m_window;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_tv.nextPendingConnection()) {
            auto *bytes = new QByteArray;
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, bytes] { *bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, bytes] {
                m_received << *bytes + socket->readAll();
                delete bytes;
            });
        }
    }
};

TEST_F(MainWindowTest, PictureButtonsSitWhereTheLayoutSaysAndSendTheirKeys)
{
    const struct {
        const char *button;
        QRect place;
        QByteArray keyCode;
    } cases[] = {
        {"SpeedButton1", {0, 8, 60, 35}, "KEY_RED"},
        {"SpeedButton2", {64, 8, 60, 35}, "KEY_GREEN"},
        {"SpeedButton4", {128, 8, 60, 35}, "KEY_YELLOW"},
        {"SpeedButton3", {192, 8, 60, 35}, "KEY_CYAN"}, // the blue D key
        {"SpeedButton7", {632, 8, 73, 40}, "KEY_HDMI"},
        {"SpeedButton6", {704, 8, 73, 40}, "KEY_SOURCE"},
        {"SpeedButton5", {776, 8, 73, 40}, "KEY_POWEROFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QAbstractButton *button = Button(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), c.place);
        EXPECT_EQ(ClickAndReceive(button), *buildKeyPacket(Identity, c.keyCode) + "\r\n");
    }
    EXPECT_EQ(Panel(0), u"Key Code Send Ok"_s);
    EXPECT_EQ(Panel(1), u"127.0.0.1    Baglandı"_s);
    EXPECT_EQ(Panel(2), QString());
}

TEST_F(MainWindowTest, SenderSendsTheTextFieldAsItStands)
{
    QAbstractButton *sender = Button("SpeedButton8");
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->geometry(), QRect(520, 4, 73, 43));
    EXPECT_EQ(ClickAndReceive(sender), *buildTextPacket(Identity, "develop") + "\r\n");

    for (const QString &text : {u""_s, u"ğüş"_s}) {
        m_window->Edit1->setText(text);
        EXPECT_EQ(ClickAndReceive(sender), *buildTextPacket(Identity, text.toLocal8Bit()) + "\r\n");
        EXPECT_EQ(m_window->Edit1->text(), text); // not cleared
    }
}

TEST_F(MainWindowTest, TooLongTextIsNotSentAndSaysSo)
{
    m_window->Edit1->setText(QString(MaxTextBytes + 1, u'x'));
    EXPECT_EQ(ClickAndReceive(Button("SpeedButton8"), 300), QByteArray());
    EXPECT_EQ(Panel(0), u"Text too long to send"_s);
    EXPECT_TRUE(m_received.isEmpty());

    m_window->Edit1->setText(QString(MaxTextBytes, u'x'));
    EXPECT_FALSE(ClickAndReceive(Button("SpeedButton8")).isEmpty());
}

TEST_F(MainWindowTest, BadPortShowsAnErrorBoxAndTheWindowGoesOn)
{
    SettingsFile(m_settingsPath).writeString(u"Samsung_TV"_s, u"RemotePort"_s, u"bogus"_s);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    Button("SpeedButton1")->click();
    EXPECT_NE(shown.indexOf(u"'bogus'"_s), -1) << shown.toStdString();
    EXPECT_EQ(Panel(0), QString());

    SettingsFile(m_settingsPath)
        .writeString(u"Samsung_TV"_s, u"RemotePort"_s, QString::number(m_tv.serverPort()));
    EXPECT_FALSE(ClickAndReceive(Button("SpeedButton1")).isEmpty());
}

TEST_F(MainWindowTest, NothingIsSentAfterTheWindowCloses)
{
    m_window->close();
    Button("SpeedButton1")->click();
    RunEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(m_received.isEmpty());
}

// Presses and releases the on-screen key the way the pointer would.
void PressKey(VirtualKeyboard &keyboard, KeyboardButton button)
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

TEST_F(MainWindowTest, KeyboardTvKeysSendAndTypingKeysFillTheTextField)
{
    VirtualKeyboard &keyboard = *m_window->SVirtualKeyboard1;
    keyboard.grab(); // lays the keys out
    m_window->Edit1->setText(u"typed on the PC"_s);

    const qsizetype before = m_received.size();
    PressKey(keyboard, KeyboardButton::VolumeUp);
    ASSERT_TRUE(RunEventsUntil([&] { return m_received.size() > before; }));
    EXPECT_EQ(m_received.back(), *buildKeyPacket(Identity, "KEY_VOLUP") + "\r\n");
    EXPECT_EQ(m_window->Edit1->text(), u"typed on the PC"_s);

    PressKey(keyboard, KeyboardButton::A);
    EXPECT_EQ(m_window->Edit1->text(), u"VOLUPa"_s); // the TV key's caption went to the buffer
    PressKey(keyboard, KeyboardButton::Clear);
    EXPECT_EQ(m_window->Edit1->text(), QString());
    RunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(m_received.size(), before + 1);
}

TEST(TvKeyCodes, EighteenTvKeysAndNothingElse)
{
    const struct {
        KeyboardButton button;
        std::optional<QByteArray> code;
    } cases[] = {
        {KeyboardButton::SmartHub, "KEY_RSS"},
        {KeyboardButton::Menu, "KEY_MENU"},
        {KeyboardButton::PreCh, "KEY_PRECH"},
        {KeyboardButton::Enter, "KEY_ENTER"},
        {KeyboardButton::VolumeDown, "KEY_VOLDOWN"},
        {KeyboardButton::VolumeUp, "KEY_VOLUP"},
        {KeyboardButton::ChannelUp, "KEY_CHUP"},
        {KeyboardButton::ChannelDown, "KEY_CHDOWN"},
        {KeyboardButton::Tools, "KEY_TOOLS"},
        {KeyboardButton::Up, "KEY_UP"},
        {KeyboardButton::Info, "KEY_INFO"},
        {KeyboardButton::Left, "KEY_LEFT"},
        {KeyboardButton::Right, "KEY_RIGHT"},
        {KeyboardButton::Return, "KEY_RETURN"},
        {KeyboardButton::Down, "KEY_DOWN"},
        {KeyboardButton::Exit, "KEY_EXIT"},
        {KeyboardButton::Mute, "KEY_MUTE"},
        {KeyboardButton::ChannelList, "KEY_CH_LIST"},
        {KeyboardButton::Reserved, {}},
        {KeyboardButton::Digit0, {}},
        {KeyboardButton::A, {}},
        {KeyboardButton::Clear, {}},
        {KeyboardButton::Shift, {}},
        {KeyboardButton::DotCom, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvKeyCode(c.button), c.code) << indexOf(c.button);
}

TEST(MainWindowLook, GeometryAndCaptions)
{
    QTemporaryDir dir;
    TfrmMain window(dir.filePath(u"Telequill.ini"_s));
    EXPECT_EQ(window.windowTitle(), u"Telequill  V0.1"_s);
    EXPECT_EQ(window.size(), QSize(860, 283));
    EXPECT_EQ(window.Panel1->geometry(), QRect(0, 0, 860, 260));
    EXPECT_EQ(window.StatusBar1->geometry(), QRect(0, 260, 860, 23));
    EXPECT_EQ(window.Edit1->geometry(), QRect(288, 8, 233, 34));
    EXPECT_EQ(window.Edit1->text(), u"develop"_s);
    EXPECT_EQ(window.Panel2->geometry(), QRect(8, 48, 913, 209));
    EXPECT_EQ(window.Panel2->parentWidget(), window.Panel1); // clipped by it
    EXPECT_EQ(window.Edit1->nextInFocusChain(), window.Panel2);
    EXPECT_EQ(window.SVirtualKeyboard1->parentWidget(), window.Panel2);
    EXPECT_EQ(window.SVirtualKeyboard1->pos(), QPoint(0, 0));

    window.show();
    ASSERT_TRUE(RunEventsUntil([&] { return window.SVirtualKeyboard1->hasFocus(); }));
}

} // namespace
