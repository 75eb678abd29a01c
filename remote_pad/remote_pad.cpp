#include "remote_pad.h"

#include "pad_button.h"
#include "pad_shortcuts.h"
#include "repeat_clock.h"

#include <QGridLayout>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

RemotePad::RemotePad(KeySink &sink, QWidget *parent)
    : RemotePad(sink, std::make_unique<QtRepeatClock>(), parent)
{
}

RemotePad::RemotePad(KeySink &sink, std::unique_ptr<RepeatClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_repeater(sink, std::move(clock))
{
    setAccessibleName(u"Remote"_s);
    createKeys();
}

RemotePad::~RemotePad()
{
    // The keys go while the pad is whole: a focus or release event on the way
    // out reaches a pad whose repeater still exists.
    qDeleteAll(findChildren<PadButton *>(Qt::FindDirectChildrenOnly));
}

namespace {

QByteArray codeOf(PadKey key)
{
    const std::string_view code = padKeyInfo(key).code;
    return {code.data(), qsizetype(code.size())};
}

} // namespace

void RemotePad::createKeys()
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(8, 8, 8, 8);
    for (int column = 0; column < GridColumns; ++column)
        grid->setColumnStretch(column, 1);
    // Created in table order, which is also the order Tab walks them.
    for (const PadKeyInfo &info : padKeys()) {
        auto *button = new PadButton(info, this);
        grid->addWidget(button, info.row, info.column, 1, info.columnSpan);
        const PadKey key = info.key;
        connect(button, &PadButton::pressed, this, [this, key] { press(key); });
        connect(button, &PadButton::released, this, [this, key] { release(key); });
        button->installEventFilter(this);
    }
}

// The pad's focus rests on a key. Not a focus proxy: Tab would then enter
// the pad at its proxy and never reach the keys before it.
void RemotePad::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (PadButton *enter = buttonFor(PadKey::Enter))
        enter->setFocus(event->reason());
}

void RemotePad::press(PadKey key)
{
    m_playing = playingAfter(key, m_playing);
    m_repeater.press(codeOf(key));
}

void RemotePad::release(PadKey key)
{
    m_repeater.release(codeOf(key));
}

void RemotePad::releaseAll()
{
    m_repeater.releaseAll();
    m_keysDown.clear();
    for (PadButton *button : findChildren<PadButton *>())
        button->setDown(false);
}

PadButton *RemotePad::buttonFor(PadKey key) const
{
    for (PadButton *button : findChildren<PadButton *>()) {
        if (button->key() == key)
            return button;
    }
    return nullptr;
}

// The PC's keys that stand for pad keys; the OS's own repeats are dropped,
// the hold rule repeats instead. Anything else (Tab, Space) goes on to the
// focused key.
bool RemotePad::keyEvent(QEvent *event)
{
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int qtKey = keyEvent->key();
    if (event->type() == QEvent::KeyRelease) {
        if (keyEvent->isAutoRepeat())
            return m_keysDown.contains(qtKey);
        const auto down = m_keysDown.find(qtKey);
        if (down == m_keysDown.end())
            return false;
        const PadKey key = down->second;
        m_keysDown.erase(down);
        if (PadButton *button = buttonFor(key))
            button->setDown(false);
        release(key);
        return true;
    }
    const std::optional<PadKey> key = padKeyFor(qtKey, keyEvent->modifiers(), m_playing);
    if (!key)
        return false;
    if (keyEvent->isAutoRepeat() || m_keysDown.contains(qtKey))
        return true;
    m_keysDown[qtKey] = *key;
    if (PadButton *button = buttonFor(*key))
        button->setDown(true);
    press(*key);
    return true;
}

bool RemotePad::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (keyEvent(event))
            return true;
        break;
    case QEvent::FocusOut:
        // A key held on the PC's keyboard, or the pointer, may never report
        // its release once the focus is elsewhere: stop repeating now.
        releaseAll();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void RemotePad::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus starts on Enter, as a thumb on the remote's OK key: a Space
    // pressed at random in a new pad then switches nothing off.
    const QWidget *focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void RemotePad::hideEvent(QHideEvent *event)
{
    releaseAll();
    QWidget::hideEvent(event);
}
