#include "held_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Keys a text field edits with, which a user holds to repeat: moving over
// or deleting many characters, typing one many times. Return, which sends
// the field, is not one of them.
bool isTextEditingKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    return !(modifiers & Qt::ControlModifier) && !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// `window` hands its keys to its focus widget.
bool editsText(const QWidget &window, const QKeyEvent &event)
{
    return qobject_cast<const QLineEdit *>(window.focusWidget()) && isTextEditingKey(event);
}

// X11 names a physical key by its scan code; events made by Qt's tests
// carry none.
bool sameKey(const QKeyEvent &a, const QKeyEvent &b)
{
    if (a.nativeScanCode() != 0 && b.nativeScanCode() != 0)
        return a.nativeScanCode() == b.nativeScanCode();
    return a.key() == b.key();
}

// The press (or its shortcut override) that makes a repeat with `release`.
bool repeatsRelease(const QKeyEvent &release, const QKeyEvent &event)
{
    const auto apart = std::chrono::milliseconds(event.timestamp() > release.timestamp()
            ? event.timestamp() - release.timestamp()
            : release.timestamp() - event.timestamp());
    return event.type() != QEvent::KeyRelease && sameKey(release, event)
        && apart <= HeldKeyFilter::RepeatPairSpread;
}

} // namespace

HeldKeyFilter::HeldKeyFilter(QObject *parent)
    : QObject(parent)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(ReleaseWait);
    connect(&m_releaseTimer, &QTimer::timeout, this, &HeldKeyFilter::deliverHeldRelease);
}

HeldKeyFilter::~HeldKeyFilter() = default;

void HeldKeyFilter::watch(QWidget *window)
{
    m_windows.emplace_back(window);
}

QWidget *HeldKeyFilter::watchedWindow(const QObject *receiver) const
{
    if (!receiver->isWindowType())
        return nullptr;
    const auto found = std::find_if(m_windows.cbegin(), m_windows.cend(),
        [receiver](const auto &window) { return window && window->windowHandle() == receiver; });
    return found == m_windows.cend() ? nullptr : found->data();
}

bool HeldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_delivering)
            break;
        if (const QWidget *window = watchedWindow(watched))
            return filterKey(
                static_cast<QWindow *>(watched), window, static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// True: the event is a repeat's, dropped. An accepted shortcut override
// keeps the shortcuts from seeing the press.
bool HeldKeyFilter::filterKey(QWindow *window, const QWidget *widget, QKeyEvent *event)
{
    // Whatever follows a held release, but its repeat's press, comes after
    // it, as it happened.
    if (m_heldRelease && !repeatsRelease(*m_heldRelease, *event))
        deliverHeldRelease();
    if (isModifierKey(event->key()) || editsText(*widget, *event))
        return false;
    if (event->isAutoRepeat()) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        holdRelease(window, *event);
        return true;
    }
    if (!m_heldRelease)
        return false;
    // A press of the key just released: the pair was a repeat. The override
    // comes first, then the press itself, which ends the pair.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        m_releaseTimer.stop();
        m_heldRelease.reset();
    }
    return true;
}

void HeldKeyFilter::holdRelease(QWindow *window, const QKeyEvent &event)
{
    if (m_heldRelease)
        deliverHeldRelease();
    m_heldRelease.reset(static_cast<QKeyEvent *>(event.clone()));
    m_heldFor = window;
    m_releaseTimer.start();
}

void HeldKeyFilter::deliverHeldRelease()
{
    m_releaseTimer.stop();
    const std::unique_ptr<QKeyEvent> release = std::move(m_heldRelease);
    if (!release || !m_heldFor)
        return;
    m_delivering = true;
    QCoreApplication::sendEvent(m_heldFor, release.get());
    m_delivering = false;
}
