/*
 * Turns the argument list into either Arguments or a single error message, in one pass of a Parser
 * object. run() walks the words and hands long options and single-dash letter groups to their
 * handlers. The handlers look the name up in Rules and let take() store a value or set a switch;
 * take() may consume the following word as the value. Errors and unknown names are collected along
 * the way, and only at the end does run() choose the outcome: a value error first, then unknown
 * names, otherwise the filled-in Arguments.
 */
#include "command_line.h"

#include <algorithm>
#include <array>

namespace faketv {
namespace {

// Each rule sets exactly one of the two members. value names a string field for options that take
// a value, and flag names a bool field for switches; take() decides which by whether value is
// null.
struct OptionRule {
    std::string_view name;
    std::string Arguments::*value; // nullptr for a switch
    bool Arguments::*flag;
};

constexpr std::array<OptionRule, 8> Rules {{
    {"h", nullptr, &Arguments::help},
    {"help", nullptr, &Arguments::help},
    // Qt's parser had it: with no Qt options left it says what --help says.
    {"help-all", nullptr, &Arguments::help},
    {"host", &Arguments::host, nullptr},
    {"port", &Arguments::port, nullptr},
    {"answer", &Arguments::answer, nullptr},
    {"question-delay", &Arguments::questionDelay, nullptr},
    {"reset", nullptr, &Arguments::reset},
}};

const OptionRule *findRule(std::string_view name)
{
    const auto it = std::find_if(
        Rules.begin(), Rules.end(), [name](const OptionRule &s) { return s.name == name; });
    return it == Rules.end() ? nullptr : &*it;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string> &args)
        : m_args(args)
    {
    }
    ParsedArguments run();

private:
    void longOption(const std::string &arg);
    void shortOptions(const std::string &arg);
    void take(const OptionRule &rule, const std::string &arg);
    std::string unknownText() const;

    const std::vector<std::string> &m_args;
    std::size_t m_next = 0;
    Arguments m_result;
    std::vector<std::string> m_unknown;
    std::string m_error; // a misplaced or missing value; wins over unknown names
};

ParsedArguments Parser::run()
{
    bool positionalOnly = false;
    while (m_next < m_args.size()) {
        const std::string &arg = m_args[m_next++];
        // Words that are not options, a lone "-", and everything after "--" are skipped without a
        // trace.
        if (positionalOnly || arg == "-" || !arg.starts_with('-'))
            continue; // no positional arguments are used
        if (arg == "--")
            positionalOnly = true;
        else if (arg.starts_with("--"))
            longOption(arg);
        else
            shortOptions(arg);
    }
    if (!m_error.empty())
        return {std::nullopt, m_error};
    if (!m_unknown.empty())
        return {std::nullopt, unknownText()};
    return {m_result, {}};
}

void Parser::longOption(const std::string &arg)
{
    // With no '=', find returns npos and npos - 2 exceeds the length, so substr runs to the end:
    // "--help" gives "help", and "--port=80" gives "port".
    const std::string name = arg.substr(2, arg.find('=') - 2);
    if (const OptionRule *rule = findRule(name))
        take(*rule, arg);
    else
        m_unknown.push_back(name);
}

// "-h" and compacted letters like "-hx": each letter is an option of its own;
// a "=" ends the letters and goes to the last one.
void Parser::shortOptions(const std::string &arg)
{
    const OptionRule *last = nullptr;
    for (std::size_t pos = 1; pos < arg.size(); ++pos) {
        const std::string name(1, arg[pos]);
        last = findRule(name);
        // A letter naming a value option counts as unknown, so only switches can be compacted; an
        // unknown letter also drops any switch matched earlier in the group.
        if (!last || last->value) {
            m_unknown.push_back(name);
            last = nullptr;
            continue;
        }
        if (pos + 1 < arg.size() && arg[pos + 1] == '=')
            break;
    }
    // Only the last matched switch goes through take(). For "-h=1" the loop stops at '=', and
    // take() reports the value as unexpected.
    if (last)
        take(*last, arg);
}

// The value after "=" or in the next argument, whatever it looks like.
void Parser::take(const OptionRule &rule, const std::string &arg)
{
    const auto assign = arg.find('=');
    if (!rule.value) {
        if (assign != std::string::npos)
            m_error = "Unexpected value after '" + arg.substr(0, assign) + "'.";
        else
            m_result.*rule.flag = true;
        return;
    }
    if (assign != std::string::npos) {
        m_result.*rule.value = arg.substr(assign + 1);
    } else if (m_next < m_args.size()) {
        // The next word is taken whatever it looks like, so "--host --port" sets host to "--port",
        // and run() never sees that word as an option.
        m_result.*rule.value = m_args[m_next++];
    } else {
        m_error = "Missing value after '" + arg + "'.";
    }
}

std::string Parser::unknownText() const
{
    if (m_unknown.size() == 1)
        return "Unknown option '" + m_unknown.front() + "'.";
    std::string names;
    for (const std::string &name : m_unknown)
        names += (names.empty() ? "" : ", ") + name;
    return "Unknown options: " + names + ".";
}

} // namespace

ParsedArguments parseArguments(const std::vector<std::string> &args)
{
    return Parser(args).run();
}

std::string helpText(std::string_view program)
{
    return "Usage: " + std::string(program)
        + " [options]\n"
          "\n"
          "Options:\n"
          "  -h, --help             Displays help on commandline options.\n"
          "  --help-all             Displays help including Qt specific options.\n"
          "  --host <ADDR>          Address to listen on.\n"
          "  --port <N>             Port to listen on; 0 picks a free one.\n"
          "  --answer <MODE>        How to answer each connection: silent, allow, refuse,\n"
          "                         ask-then-allow, ask-then-refuse or noise. The ask modes\n"
          "                         answer the question after --question-delay and remember\n"
          "                         the answer for later connections.\n"
          "  --question-delay <MS>  Milliseconds the user on the TV takes to answer its\n"
          "                         question.\n"
          "  --reset                Refuse every connection with a reset, like a TV whose\n"
          "                         remote service is down.\n";
}

} // namespace faketv
