#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace faketv {

// The options as the command line gives them, not checked yet; an option
// given twice keeps its last value.
struct Arguments {
    bool help = false;
    bool reset = false;
    std::string host = "127.0.0.1";
    std::string port = "55000";
    std::string answer = "silent";
    std::string questionDelay = "3000";
};

// Either the arguments or why the command line was not understood.
struct ParsedArguments {
    std::optional<Arguments> arguments;
    std::string error;
};

// Reads the arguments after the program's name with the rules and messages
// this tool had when Qt's command-line parser read them, so scripts see the
// same: "--name value" or "--name=value", "-h" among compacted single-letter
// options, "--" ending the options; other words are ignored.
ParsedArguments parseArguments(const std::vector<std::string> &args);

// What --help prints; `program` is the name the tool was started by.
std::string helpText(std::string_view program);

} // namespace faketv
