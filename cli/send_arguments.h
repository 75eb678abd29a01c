#pragma once

#include "settings_target.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <optional>

// The arguments of telequill-send, taken apart without touching the
// network or the settings file.

namespace ExitCode {
inline constexpr int Sent = 0; // every packet was sent
inline constexpr int Answered = 0; // --help, --version or --list-keys printed what was asked
inline constexpr int SendFailed = 1; // a send failed; the ones after it were not tried
inline constexpr int UsageError = 2; // nothing was sent
inline constexpr int Refused = 3; // the TV refused this PC; the keys after the first were not sent
} // namespace ExitCode

// One packet to send, in command-line order.
struct SendItem {
    enum class Kind { Key, Text };
    Kind kind = Kind::Key;
    QByteArray value; // the key code as sent, or the text's bytes
    friend bool operator==(const SendItem &, const SendItem &) = default;
};

struct SendOptions {
    QList<SendItem> items;
    std::optional<QString> settingsPath;
    TargetOverrides overrides;
    int delayMs = 0;
};

inline constexpr int MaxDelayMs = 60000;

struct SendArguments {
    // Discover: search for TVs with options.overrides.port and
    // options.overrides.connectTimeoutMs (--timeout, the search's limit).
    enum class Action { Send, Help, Version, ListKeys, Discover, UsageError };
    Action action = Action::Send;
    SendOptions options;
    QString error; // what is wrong, for UsageError
};

// The arguments after the program's name, as the system passed them.
SendArguments parseSendArguments(const QByteArrayList &arguments);

// A key argument as it is sent: "KEY_..." as written, anything else
// upper-cased and prefixed with "KEY_" ("mute" sends "KEY_MUTE").
QByteArray keyCodeFor(const QByteArray &argument);

// The usage error for a key code that is not one of the TV's, with the
// nearest one that is as a suggestion when there is one near enough.
QString unknownKeyError(const QByteArray &code);

QString sendHelpText();
