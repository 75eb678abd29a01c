#pragma once

#include "settings_target.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments of telequill-send, taken apart without touching the
// network or the settings file.

namespace ExitCode {
inline constexpr int Sent = 0; // every packet was sent
inline constexpr int Answered = 0; // --help, --version or --list-keys printed what was asked
inline constexpr int SendFailed = 1; // a send failed; the ones after it were not tried
inline constexpr int UsageError = 2; // nothing was sent
inline constexpr int Refused = 3; // the TV refused this PC; the keys after the first were not sent
// What --help, --version, --list-keys or --discover printed did not all
// get out (a full disk, a closed output): as coreutils end then.
inline constexpr int WriteFailed = 1;
} // namespace ExitCode

// One packet to send, in command-line order.
struct SendItem {
    enum class Kind { Key, Text };
    Kind kind = Kind::Key;
    std::string value; // the key code as sent, or the text's bytes
    friend bool operator==(const SendItem &, const SendItem &) = default;
};

struct SendOptions {
    std::vector<SendItem> items;
    std::optional<std::string> settingsPath; // the bytes as given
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
    std::string error; // what is wrong, for UsageError (UTF-8)
};

// The arguments after the program's name, as the system passed them.
SendArguments parseSendArguments(const std::vector<std::string> &arguments);

// A key argument as it is sent: "KEY_..." as written; a "key_" prefix in
// another case upper-cased as a whole ("key_mute" sends KEY_MUTE); anything
// else upper-cased and prefixed with "KEY_" ("mute" sends KEY_MUTE) unless
// that is no code and the argument is a key's short name ("blue" sends
// KEY_CYAN, "ok" KEY_ENTER).
std::string keyCodeFor(std::string_view argument);

// The usage error for a key code that is not one of the TV's, with the
// nearest one that is as a suggestion when there is one near enough.
std::string unknownKeyError(std::string_view code);

std::string_view sendHelpText();
