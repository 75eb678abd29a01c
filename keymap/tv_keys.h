#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <span>

// The key codes this TV family's remote sends, in one table that the window,
// the remote pad and telequill-send share. Widget-free.

struct TvKey {
    const char *code; // as sent: "KEY_VOLUP"
    const char *name; // what a person calls the key ("Volume up"); empty when it has none
};

// Every known code, sorted by code, each once.
std::span<const TvKey> tvKeys();

// The codes of tvKeys(), in the same order.
QList<QByteArray> tvKeyCodes();

bool isTvKeyCode(QByteArrayView code);

// "Volume up" for KEY_VOLUP; empty for a code without a name or one not in
// the table.
QString tvKeyName(QByteArrayView code);

// The known code nearest to an unknown one, for "did you mean"; empty when
// none is near enough to be a likely slip ("KEY_VOL+" gives KEY_VOLUP).
QByteArray nearestTvKeyCode(QByteArrayView code);
