/*
 * Turns each TV-key shortcut entry into a window-wide QShortcut whose activation sends that key's
 * code.
 */
#include "tv_key_shortcuts_hookup.h"

#include "key_codes.h"
#include "tv_key_shortcuts.h"

#include <QShortcut>
#include <QWidget>

#include <string>

void addTvKeyShortcuts(QWidget &window, const std::function<void(const QByteArray &)> &send)
{
    for (const TvKeyShortcut &entry : tvKeyShortcuts()) {
        const QByteArray code
            = QByteArray::fromStdString(tvKeyCode(entry.button).value_or(std::string()));
        auto *shortcut = new QShortcut(QKeySequence(entry.keys), &window);
        shortcut->setObjectName(QLatin1StringView("shortcut_") + QLatin1StringView(code));
        // A held key sends once: a TV key repeats only where a remote's does.
        shortcut->setAutoRepeat(false);
        // The lambda holds send and code by value, so it does not depend on the caller's function
        // object.
        QObject::connect(shortcut, &QShortcut::activated, &window, [send, code] { send(code); });
    }
}
