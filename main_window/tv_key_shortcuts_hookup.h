#pragma once

#include <QByteArray>

#include <functional>

class QWidget;

// Gives window the shortcuts of the on-screen keyboard's TV keys
// (tv_key_shortcuts.h); each sends its key's code through send, from
// whichever control of the window has the focus.
void addTvKeyShortcuts(QWidget &window, const std::function<void(const QByteArray &)> &send);
