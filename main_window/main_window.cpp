#include "main_window.h"

#include "held_key_filter.h"
#include "key_codes.h"
#include "key_repeater.h"
#include "key_sink.h"
#include "pad_window.h"
#include "picture_button.h"
#include "repeat_clock.h"
#include "resource_paths.h"
#include "status_panels.h"
#include "telequill_version.h"
#include "tv_key_shortcuts_hookup.h"
#include "virtual_keyboard.h"
#include "window_sending.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize ClientSize(860, 283);
constexpr QRect MainPanelRect(0, 0, 860, 260);
constexpr QRect StatusBarRect(0, 260, 860, 23);
constexpr QRect TextFieldRect(288, 8, 233, 34);
constexpr QRect KeyboardPanelRect(8, 48, 913, 209);
// The usual key for a program's settings; QKeySequence::Preferences has
// none on most Linux desktops.
const QKeySequence OptionsKey(Qt::CTRL | Qt::Key_Comma);
const QKeySequence PadKey(Qt::CTRL | Qt::Key_R);

struct PictureButtonPlace {
    QString name;
    QString accessibleName;
    const char *keyCode; // what a press sends; none for the button that sends the text
    QKeySequence shortcut;
    QString image;
    QRect place;
};

// "Red: sends KEY_RED (F5)"
QString toolTipFor(const PictureButtonPlace &button)
{
    const QString action = button.keyCode ? u"sends "_s + QLatin1StringView(button.keyCode)
                                          : u"sends the text field's text"_s;
    return u"%1: %2 (%3)"_s.arg(
        button.accessibleName, action, button.shortcut.toString(QKeySequence::NativeText));
}

QFont windowFont(int pixelSize)
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// Held keys, the pad's and the on-screen keyboard's, go the way of every
// other key of the window: same packet, same sender, same status texts.
class MainWindow::WindowKeySink final : public KeySink {
public:
    WindowKeySink(MainWindow &window, WindowSending &sending, const HeldKeyFilter &heldKeys)
        : m_window(window)
        , m_sending(sending)
        , m_heldKeys(heldKeys)
    {
    }
    PacketId sendKey(const QByteArray &keyCode) override { return m_window.sendKey(keyCode); }
    void withdraw(PacketId id) override { m_sending.withdraw(id); }
    // Packets go one at a time, so any packet still under way or waiting
    // would hold up a repeat: it must not start then; nor while a key's
    // release may be on its way.
    bool isSending() const override
    {
        return m_sending.isSending() || m_heldKeys.isReleasePending();
    }

private:
    MainWindow &m_window;
    WindowSending &m_sending;
    const HeldKeyFilter &m_heldKeys;
};

namespace {

MainWindow::RepeatClocks realClocks()
{
    return [] { return std::make_unique<QtRepeatClock>(); };
}

} // namespace

MainWindow::MainWindow(WindowSending &sending, RepeatClocks clocks, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_sending(sending)
    , m_clocks(clocks ? std::move(clocks) : realClocks())
{
    // The PC keyboard's own repeats never reach this window or the pad.
    m_heldKeys = new HeldKeyFilter(this);
    QApplication::instance()->installEventFilter(m_heldKeys);
    m_heldKeys->watch(this);
    m_keySink = std::make_unique<WindowKeySink>(*this, m_sending, *m_heldKeys);
    m_keyboardKeys = std::make_unique<KeyRepeater>(*m_keySink, m_clocks());
    applyWindowLook();
    createMainPanel();
    createPictureButtons();
    createTextField();
    createKeyboardPanel();
    createKeyboard();
    setFocusOrder();
    createStatusBar();
    createOptionsShortcut();
    addTvKeyShortcuts(*this, [this](const QByteArray &code) { sendKey(code); });
    createPadToggle();
    createContextMenuKey();
}

// The windows and controls go while the sink and the repeaters exist: a
// release or a lost focus on the way out may still reach them.
MainWindow::~MainWindow()
{
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void MainWindow::applyWindowLook()
{
    setWindowTitle(u"Telequill  V"_s + QString::fromLatin1(TelequillVersion));
    setObjectName(u"mainWindow"_s);
    setFont(windowFont(11));
    setFixedSize(ClientSize);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void MainWindow::createMainPanel()
{
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(MainPanelRect);
    panel->setObjectName(u"mainPanel"_s);
    m_mainPanel = panel;
}

void MainWindow::createPictureButtons()
{
    namespace res = telequill::resources;
    // Function keys for the keys a user presses often; power off needs two
    // modifiers, so that no slip of a finger switches the TV off.
    const PictureButtonPlace buttons[] = {
        {u"redButton"_s, u"Red"_s, KeyCodes::Red, Qt::Key_F5, res::RedAPicture, {0, 8, 60, 35}},
        {u"greenButton"_s, u"Green"_s, KeyCodes::Green, Qt::Key_F6, res::GreenBPicture,
            {64, 8, 60, 35}},
        {u"yellowButton"_s, u"Yellow"_s, KeyCodes::Yellow, Qt::Key_F7, res::YellowCPicture,
            {128, 8, 60, 35}},
        {u"blueButton"_s, u"Blue"_s, KeyCodes::Blue, Qt::Key_F8, res::BlueDPicture,
            {192, 8, 60, 35}},
        {u"sendTextButton"_s, u"Send text"_s, nullptr, Qt::CTRL | Qt::Key_Return,
            res::SenderPicture, {520, 4, 73, 43}},
        {u"hdmiButton"_s, u"HDMI"_s, KeyCodes::Hdmi, Qt::Key_F9, res::HdmiPicture,
            {632, 8, 73, 40}},
        {u"sourceButton"_s, u"Source"_s, KeyCodes::Source, Qt::Key_F10, res::SourcePicture,
            {704, 8, 73, 40}},
        {u"powerOffButton"_s, u"Power off"_s, KeyCodes::PowerOff, Qt::CTRL | Qt::SHIFT | Qt::Key_P,
            res::PowerPicture, {776, 8, 73, 40}},
    };

    for (const auto &place : buttons) {
        auto *button = new PictureButton(place.image, m_mainPanel);
        button->setObjectName(place.name);
        button->setAccessibleName(place.accessibleName);
        button->setToolTip(toolTipFor(place));
        button->setShortcut(place.shortcut);
        button->setGeometry(place.place);
        const char *keyCode = place.keyCode;
        connect(button, &QAbstractButton::clicked, this, [this, keyCode] {
            if (keyCode)
                sendKey(keyCode);
            else
                onSendTextClicked();
        });
    }
}

void MainWindow::createTextField()
{
    m_textField = new QLineEdit(u"develop"_s, m_mainPanel);
    m_textField->setObjectName(u"textField"_s);
    m_textField->setGeometry(TextFieldRect);
    m_textField->setFont(windowFont(23));
    m_textField->setAccessibleName(u"Text to send"_s);
    QPalette palette = m_textField->palette();
    // The classic desktop's active title colour, behind black text.
    palette.setColor(QPalette::Base, QColor(153, 180, 209));
    palette.setColor(QPalette::Text, Qt::black);
    m_textField->setPalette(palette);
    m_textField->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_textField, &QWidget::customContextMenuRequested, this, &MainWindow::showTextFieldMenu);
    // Return in the field sends it, as the Sender button does.
    connect(m_textField, &QLineEdit::returnPressed, this, &MainWindow::onSendTextClicked);
    // What the user types, pastes or deletes is kept: the next on-screen
    // letter appends to it. The sample text is not the user's and stays out.
    connect(m_textField, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_keyboard->setBuffer(text.toStdString()); });
}

void MainWindow::createKeyboardPanel()
{
    m_keyboardPanel = new QWidget(m_mainPanel);
    m_keyboardPanel->setObjectName(u"keyboardPanel"_s);
    m_keyboardPanel->setGeometry(KeyboardPanelRect);
}

// Tab: the text field, the keyboard, then the picture buttons left to right.
void MainWindow::setFocusOrder()
{
    setTabOrder(m_textField, m_keyboardPanel); // which holds the keyboard
    QWidget *previous = m_keyboard;
    for (PictureButton *button : m_mainPanel->findChildren<PictureButton *>()) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void MainWindow::createKeyboard()
{
    m_keyboard = new VirtualKeyboard(m_keyboardPanel);
    m_keyboard->setObjectName(u"keyboard"_s);
    m_keyboard->setGeometry(QRect(0, 0, 845, 305));
    m_keyboard->setFocusPolicy(Qt::TabFocus);
    // A right click on a key is no request for the window's menu; the Menu
    // key and Shift+F10 are (eventFilter).
    m_keyboard->installEventFilter(this);
    connect(
        m_keyboard, &VirtualKeyboard::buttonPressed, this, &MainWindow::onKeyboardButtonPressed);
    connect(
        m_keyboard, &VirtualKeyboard::buttonReleased, this, &MainWindow::onKeyboardButtonReleased);
    connect(m_keyboard, &VirtualKeyboard::bufferEdited, this, &MainWindow::showKeyboardBuffer);
}

// TV keys leave the text alone; every other key has changed the buffer.
// A TV key that repeats on the remote repeats while held here too.
void MainWindow::onKeyboardButtonPressed(KeyboardButton button)
{
    if (const auto keyCode = tvKeyCode(button))
        m_keyboardKeys->press(QByteArray::fromStdString(*keyCode));
    else
        showKeyboardBuffer();
}

void MainWindow::onKeyboardButtonReleased(KeyboardButton button)
{
    if (const auto keyCode = tvKeyCode(button))
        m_keyboardKeys->release(QByteArray::fromStdString(*keyCode));
}

// A key held as the window loses the keyboard may never tell its release.
void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_keyboardKeys->releaseAll();
}

void MainWindow::showKeyboardBuffer()
{
    m_textField->setText(QString::fromStdString(m_keyboard->buffer()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard is the window's active control when it first shows.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_keyboard->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MainWindow::createStatusBar()
{
    m_statusBar = new StatusPanels(this);
    m_statusBar->setObjectName(u"statusBar"_s);
    m_statusBar->setGeometry(StatusBarRect);
}

void MainWindow::createOptionsShortcut()
{
    auto *shortcut = new QShortcut(OptionsKey, this);
    connect(shortcut, &QShortcut::activated, this, &MainWindow::optionsRequested);
}

// One action for the window's shortcut, both context menus and the pad's
// own shortcut.
void MainWindow::createPadToggle()
{
    m_padToggle = new QAction(u"Remote\u2026"_s, this);
    m_padToggle->setObjectName(u"padToggle"_s);
    m_padToggle->setCheckable(true);
    m_padToggle->setShortcut(PadKey);
    addAction(m_padToggle);
    connect(m_padToggle, &QAction::toggled, this, &MainWindow::setPadShown);
}

bool MainWindow::isPadShown() const
{
    return m_padToggle->isChecked();
}

std::optional<QPoint> MainWindow::padPosition() const
{
    return m_padWindow ? std::optional(m_padWindow->pos()) : std::nullopt;
}

void MainWindow::showPad(std::optional<QPoint> position)
{
    if (!m_padWindow) {
        m_padWindow = new PadWindow(*m_keySink, m_clocks(), m_padToggle, this);
        m_heldKeys->watch(m_padWindow);
        if (!position)
            m_padWindow->placeBeside(*this);
    }
    if (position)
        m_padWindow->placeAt(*position);
    const QSignalBlocker quiet(m_padToggle); // asked for, not a change to keep
    m_padToggle->setChecked(true);
    m_padWindow->show();
}

void MainWindow::setPadShown(bool shown)
{
    if (shown)
        showPad(std::nullopt);
    else if (m_padWindow)
        m_padWindow->hide();
    Q_EMIT padPlaceChanged();
}

// Shift+F10 opens the focused control's context menu, as the Menu key does,
// in the pad's window too: Qt makes the same event for the Menu key, at the
// same place.
void MainWindow::createContextMenuKey()
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    shortcut->setObjectName(u"contextMenuKey"_s);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this] {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_keyboard && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse)
        return true;
    return QWidget::eventFilter(watched, event);
}

// Options… is asked for once the menu has closed, not from inside it.
void MainWindow::execWithWindowActions(QMenu &menu, QPoint globalPosition)
{
    QAction *options = menu.addAction(u"Options\u2026"_s);
    options->setShortcut(OptionsKey);
    menu.addAction(m_padToggle);
    if (menu.exec(globalPosition) == options)
        Q_EMIT optionsRequested();
}

// Reaches here from the panels, the picture buttons, the status bar and,
// by the keyboard alone, from the on-screen keyboard.
void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    execWithWindowActions(menu, event->globalPos());
}

// The field's own editing entries, then the window's.
void MainWindow::showTextFieldMenu(QPoint position)
{
    const std::unique_ptr<QMenu> menu(m_textField->createStandardContextMenu());
    menu->addSeparator();
    execWithWindowActions(*menu, m_textField->mapToGlobal(position));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT padPlaceChanged(); // while the pad is still where the user left it
    m_sending.close();
    event->accept();
}

void MainWindow::onSendTextClicked()
{
    sendText(m_textField->text().toLocal8Bit());
}

PacketId MainWindow::sendKey(const QByteArray &keyCode)
{
    return sendOrExplain(
        buildKeyPacket(m_identity, keyCode.toStdString()), u"Key code too long to send"_s);
}

PacketId MainWindow::sendText(const QByteArray &text)
{
    return sendOrExplain(
        buildTextPacket(m_identity, text.toStdString()), u"Text too long to send"_s);
}

// A packet whose lengths do not fit is never sent; the status bar says why.
PacketId MainWindow::sendOrExplain(const std::optional<std::string> &packet, const QString &tooLong)
{
    if (packet)
        return sendPacket(QByteArray::fromStdString(*packet));
    m_statusBar->setPanelText(
        0, identFrame(m_identity) ? tooLong : u"PC identity too long to send"_s);
    return 0;
}

PacketId MainWindow::sendPacket(const QByteArray &packet)
{
    return m_sending.sendPacket(packet);
}

void MainWindow::showStatus(StatusPanel panel, const PanelText &text)
{
    const int index = static_cast<int>(panel);
    m_statusBar->setPanelText(index, text.text);
    m_statusBar->setPanelToolTip(index, text.toolTip);
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QApplication::applicationName(), message);
}
