#pragma once

#include "send_arguments.h"
#include "send_sequence.h"

#include <optional>
#include <string>

class SettingsFile;

// What telequill-send does once its command line is understood: reads the
// settings once, builds every packet first (so that a usage error sends
// nothing), then sends them in order, on a poll() loop of its own, all to
// the TV read at the start; each error goes to `errors` as one line.
// Returns the exit code.
int runSendCommand(const SendOptions &options, const SendSequence::ErrorSink &errors);

// How a message names a key or a text: KEY_MUTE, text "Hello", as a person
// reads it (invalid UTF-8 replaced, control characters written out, so a
// --raw key or a text never reaches the terminal raw).
std::string sendItemLabel(const SendItem &item);

// Why the settings cannot be used, or nothing: a file named on the command
// line (named) must exist; any file that exists must be readable.
std::optional<std::string> settingsProblem(const SettingsFile &settings, bool named);

// Why a port text (from the settings or --port) names no TV's port, or
// nothing: neither a service name nor a number, or port 0.
std::optional<std::string> portProblem(const std::string &port, const SettingsFile &settings);
