#pragma once

#include "command_line.h"
#include "socket_address.h"
#include "tv_answers.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace faketv {

struct Options {
    SocketAddress address; // with the port to listen on
    bool reset = false;
    AnswerMode answer = AnswerMode::Silent;
    std::chrono::milliseconds questionDelay {3000};
};

// Either options to run with or what is wrong with the arguments, as
// "not a port number: 70000".
struct CheckedOptions {
    std::optional<Options> options;
    std::string error;
};

// Checks the values in the order the messages have always come: host, port,
// answer mode, question delay. Numbers are read like Qt's toUInt() and
// toInt() read them: blanks around them and a leading "+" are allowed.
CheckedOptions checkOptions(const Arguments &arguments);

} // namespace faketv
