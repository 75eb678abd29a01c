/*
 * Builds the remote's fixed-size window: a raised panel holding eight picture buttons, a text
 * field and a keyboard panel with the on-screen keyboard, plus a status bar beneath. It then opens
 * the settings file and creates a TCP client and a packet sender that reports back through the
 * window's own SendStatusView. TV keys on the keyboard and the picture buttons send key packets,
 * the Sender button sends the text field's text, and the other keyboard keys copy the keyboard's
 * buffer into the field. Every click runs inside reportErrors, so a thrown std::exception ends as
 * an error box rather than leaving the event handler.
 */
#include "main_window.h"

#include "packet_sender.h"
#include "picture_button.h"
#include "posix_tcp_client.h"
#include "resource_paths.h"
#include "settings_file.h"
#include "status_panels.h"
#include "tv_key_codes.h"
#include "virtual_keyboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize ClientSize(860, 283);
constexpr QRect Panel1Rect(0, 0, 860, 260);
constexpr QRect StatusBarRect(0, 260, 860, 23);
constexpr QRect Edit1Rect(288, 8, 233, 34);
// Placed inside Panel1, so its origin is relative to the main panel, not to the window.
constexpr QRect Panel2Rect(8, 48, 913, 209);

struct PictureButtonPlace {
    QString name;
    QString image;
    QRect place;
    // Member-function pointer, invoked on the window when the button is clicked.
    void (TfrmMain::*click)();
};

QFont windowFont(int pixelSize)
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TfrmMain::TfrmMain(QString settingsPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Panel1 must exist before the buttons, text field and keyboard panel that are parented to it,
    // and Edit1 before createKeyboardPanel, which orders focus after it.
    applyWindowLook();
    createPanel();
    createPictureButtons();
    createTextField();
    createKeyboardPanel();
    createKeyboard();
    createStatusBar();
    // An empty path selects the settings file beside the executable.
    FormCreate(settingsPath.isEmpty() ? SettingsFile::pathBesideExecutable() : settingsPath);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::applyWindowLook()
{
    setWindowTitle(u"Telequill  V0.1"_s);
    setObjectName(u"frmMain"_s);
    setFont(windowFont(11));
    setFixedSize(ClientSize);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TfrmMain::createPanel()
{
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(Panel1Rect);
    Panel1 = panel;
}

void TfrmMain::createPictureButtons()
{
    namespace res = telequill::resources;
    // Each entry pairs an object name, an image resource, a place within Panel1 and the handler
    // its click runs.
    const PictureButtonPlace buttons[] = {
        {u"SpeedButton1"_s, res::RedAPicture, {0, 8, 60, 35}, &TfrmMain::SpeedButton1Click},
        {u"SpeedButton2"_s, res::GreenBPicture, {64, 8, 60, 35}, &TfrmMain::SpeedButton2Click},
        {u"SpeedButton4"_s, res::YellowCPicture, {128, 8, 60, 35}, &TfrmMain::SpeedButton4Click},
        {u"SpeedButton3"_s, res::BlueDPicture, {192, 8, 60, 35}, &TfrmMain::SpeedButton3Click},
        {u"SpeedButton8"_s, res::SenderPicture, {520, 4, 73, 43}, &TfrmMain::SpeedButton8Click},
        {u"SpeedButton7"_s, res::HdmiPicture, {632, 8, 73, 40}, &TfrmMain::SpeedButton7Click},
        {u"SpeedButton6"_s, res::SourcePicture, {704, 8, 73, 40}, &TfrmMain::SpeedButton6Click},
        {u"SpeedButton5"_s, res::PowerPicture, {776, 8, 73, 40}, &TfrmMain::SpeedButton5Click},
    };

    for (const auto &place : buttons) {
        auto *button = new PictureButton(place.image, Panel1);
        button->setObjectName(place.name);
        button->setGeometry(place.place);
        // Copied out so the lambda captures the pointer itself, not a reference to the loop entry
        // that ends with the loop.
        const auto click = place.click;
        connect(button, &QAbstractButton::clicked, this,
                [this, click] { reportErrors([this, click] { (this->*click)(); }); });
    }
}

void TfrmMain::createTextField()
{
    Edit1 = new QLineEdit(u"develop"_s, Panel1);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(Edit1Rect);
    Edit1->setFont(windowFont(23));
    QPalette palette = Edit1->palette();
    // The classic desktop's active title colour, behind black text.
    palette.setColor(QPalette::Base, QColor(153, 180, 209));
    palette.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(palette);
}

void TfrmMain::createKeyboardPanel()
{
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setGeometry(Panel2Rect);
    setTabOrder(Edit1, Panel2);
}

void TfrmMain::createKeyboard()
{
    SVirtualKeyboard1 = new VirtualKeyboard(Panel2);
    SVirtualKeyboard1->setObjectName(u"SVirtualKeyboard1"_s);
    SVirtualKeyboard1->setGeometry(QRect(0, 0, 845, 305));
    SVirtualKeyboard1->setFocusPolicy(Qt::TabFocus);
    connect(
        SVirtualKeyboard1, &VirtualKeyboard::buttonPressed, this, [this](KeyboardButton button) {
            reportErrors([this, button] { SVirtualKeyboard1ButtonDown(button); });
        });
}

void TfrmMain::SVirtualKeyboard1ButtonDown(KeyboardButton button)
{
    // Only the eighteen TV keys have a code; any other key shows the keyboard's buffer instead,
    // decoded in the same local 8-bit encoding SpeedButton8Click encodes it with.
    if (const auto keyCode = tvKeyCode(button))
        SendKey(*keyCode);
    else
        Edit1->setText(QString::fromLocal8Bit(SVirtualKeyboard1->buffer()));
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard is the window's active control when it first shows.
    if (!m_shownOnce) {
        m_shownOnce = true;
        SVirtualKeyboard1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TfrmMain::createStatusBar()
{
    StatusBar1 = new StatusPanels(this);
    StatusBar1->setGeometry(StatusBarRect);
}

void TfrmMain::FormCreate(const QString &settingsPath)
{
    m_settings = std::make_unique<SettingsFile>(settingsPath);
    createSender();
}

void TfrmMain::createSender()
{
    m_tcpClient = std::make_unique<PosixTcpClient>();
    // The sender reports to the window through its private SendStatusView base.
    SendStatusView &view = *this;
    m_sender = std::make_unique<PacketSender>(*m_tcpClient, *m_settings, view);
}

void TfrmMain::FormClose()
{
    // A second call finds no sender and does nothing.
    if (!m_sender)
        return;
    // The sender is closed and released before the client and settings it was built from.
    m_sender->close();
    m_sender.reset();
    m_tcpClient.reset();
    m_settings.reset();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfrmMain::SpeedButton8Click()
{
    SendText(Edit1->text().toLocal8Bit());
}

void TfrmMain::SendKey(const QByteArray &keyCode)
{
    sendOrExplain(buildKeyPacket(Identity, keyCode), u"Key code too long to send"_s);
}

void TfrmMain::SendText(const QByteArray &text)
{
    sendOrExplain(buildTextPacket(Identity, text), u"Text too long to send"_s);
}

// A packet whose lengths do not fit is never sent; the status bar says why.
void TfrmMain::sendOrExplain(const std::optional<QByteArray> &packet, const QString &tooLong)
{
    // With no packet, identFrame tells which part is too long: if the identity alone still frames,
    // the key or text is to blame.
    if (packet)
        sendPacket(*packet);
    else
        setOutcomeText(identFrame(Identity) ? tooLong : u"PC identity too long to send"_s);
}

void TfrmMain::sendPacket(const QByteArray &packet)
{
    // Once FormClose has run there is no sender, and packets are dropped without a message.
    if (m_sender)
        m_sender->sendPacket(packet);
}

void TfrmMain::reportErrors(const std::function<void()> &handler)
{
    // Only std::exception is caught; anything else thrown still leaves the handler.
    try {
        handler();
    } catch (const std::exception &error) {
        showError(QString::fromStdString(error.what()));
    }
}

void TfrmMain::setOutcomeText(const QString &text)
{
    // Panel 0 holds the outcome of the last send; panel 1, set below, holds the connection state.
    StatusBar1->SetPanelText(0, text);
}

void TfrmMain::setConnectionText(const QString &text)
{
    StatusBar1->SetPanelText(1, text);
}

void TfrmMain::beep()
{
    QApplication::beep();
}

void TfrmMain::showError(const QString &message)
{
    ShowErrorBox(this, message);
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    // The box's title is the application's name.
    QMessageBox::critical(parent, QApplication::applicationName(), message);
}
