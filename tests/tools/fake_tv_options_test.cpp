// The fake TV's command line: the words scripts and tests have always
// given it, and the messages they have always seen.

#include "command_line.h"
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using faketv::Arguments;

// A row that gives only its name, arguments and error expects help and reset off and port "55000".
// The port is still text here and is checked later.
struct ParseCase {
    const char *name;
    std::vector<std::string> args;
    std::string error; // empty when the arguments are understood
    bool help = false;
    bool reset = false;
    std::string port = "55000";
};

// The rows fix these parser rules: the last value wins, and the word after an option is taken as
// its value even if it looks like an option. Plain words and a lone "-" are ignored, and "--" ends
// the options. After a single dash, each letter is its own option, so "-host" gives help plus the
// unknown o, s and t. A value error wins over unknown options.
TEST(FakeTvCommandLine, ReadsOptionsLikeQtsParser)
{
    const ParseCase cases[] = {
        {"Defaults", {}, {}},
        {"ValueAfterEquals", {"--port=0"}, {}, false, false, "0"},
        {"LastValueWins", {"--port", "1", "--port", "2"}, {}, false, false, "2"},
        {"ValueLooksLikeAnOption", {"--port", "--reset"}, {}, false, false, "--reset"},
        {"OtherWordsIgnored", {"extra", "--reset", "-"}, {}, false, true},
        {"DoubleDashEndsOptions", {"--", "--bogus"}, {}},
        {"ShortHelp", {"-h"}, {}, true},
        {"LongHelp", {"--help"}, {}, true},
        {"HelpByItsLetter", {"--h"}, {}, true},
        {"UnknownOption", {"--bogus"}, "Unknown option 'bogus'."},
        {"UnknownOptions", {"--bogus", "-xh", "--other=1"}, "Unknown options: bogus, x, other."},
        {"LettersAreOptions", {"-host"}, "Unknown options: o, s, t."},
        {"MissingValue", {"--host"}, "Missing value after '--host'."},
        {"ValueForASwitch", {"--reset=1"}, "Unexpected value after '--reset'."},
        {"ValueForAShortSwitch", {"-h=1"}, "Unexpected value after '-h'."},
        {"ValueErrorWinsOverUnknown", {"--bogus", "--reset=", "--help"},
            "Unexpected value after '--reset'."},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        const faketv::ParsedArguments parsed = faketv::parseArguments(c.args);
        EXPECT_EQ(parsed.error, c.error);
        // Arguments must be present exactly when the error is empty. A failure here ends the whole
        // test, so later rows are skipped.
        ASSERT_EQ(parsed.arguments.has_value(), c.error.empty());
        if (!parsed.arguments)
            continue;
        EXPECT_EQ(parsed.arguments->help, c.help);
        EXPECT_EQ(parsed.arguments->reset, c.reset);
        EXPECT_EQ(parsed.arguments->port, c.port);
    }
}

// The usage line repeats the program path exactly as it was passed, including a leading "./".
TEST(FakeTvCommandLine, HelpNamesTheProgramAsStarted)
{
    const std::string help = faketv::helpText("./fake-tv");
    EXPECT_TRUE(help.starts_with("Usage: ./fake-tv [options]\n\nOptions:\n")) << help;
    EXPECT_NE(
        help.find("\n  --question-delay <MS>  Milliseconds the user on the TV"), std::string::npos);
}

// The defaults are the checked form of unset arguments: loopback, port 55000 and a 3000 ms
// question delay.
struct CheckCase {
    const char *name;
    Arguments arguments;
    std::string error; // empty when the options are good
    std::string address = "127.0.0.1";
    std::uint16_t port = 55000;
    std::chrono::milliseconds delay {3000};
};

// Only host, port and delay are set, so the answer mode stays at its default and cannot cause an
// error in these rows.
Arguments with(std::string host, std::string port, std::string delay = "3000")
{
    Arguments a;
    a.host = std::move(host);
    a.port = std::move(port);
    a.questionDelay = std::move(delay);
    return a;
}

TEST(FakeTvOptions, ChecksValuesLikeQtDid)
{
    // All other fields keep their defaults, so the only fault is the mode. Its spelling "Allow"
    // shows that modes are matched case-sensitively.
    Arguments badMode;
    badMode.answer = "Allow";
    // Hosts accept the short, hex and octal IPv4 forms and surrounding blanks; for example, "0127"
    // is octal and reads as 87. Ports accept blanks and a plus sign but not "-0", hex or non-ASCII
    // digits. Delays run from 0 to 2147483647.
    const CheckCase cases[] = {
        {"Defaults", {}, {}},
        {"ShortIpv4", with("127.1", "0"), {}, "127.0.0.1", 0},
        {"HexIpv4", with(" 0x7f.0.0.1\t", "80"), {}, "127.0.0.1", 80},
        {"OctalPart", with("0127.0.0.1", "80"), {}, "87.0.0.1", 80},
        {"Ipv6", with("0:0::1", "80"), {}, "::1", 80},
        {"SignAndBlanks", with("::", " +65535 ", " -0"), {}, "::", 65535,
            std::chrono::milliseconds(0)},
        {"LongestDelay", with("127.0.0.1", "1", "2147483647"), {}, "127.0.0.1", 1,
            std::chrono::milliseconds(2147483647)},
        {"HostName", with("localhost", "1"), "not an IP address: localhost"},
        {"TrailingWords", with("127.0.0.1 junk", "1"), "not an IP address: 127.0.0.1 junk"},
        {"Brackets", with("[::1]", "1"), "not an IP address: [::1]"},
        {"PartTooLarge", with("256.0.0.1", "1"), "not an IP address: 256.0.0.1"},
        {"Empty", with("", "1"), "not an IP address: "},
        {"PortTooLarge", with("::1", "65536"), "not a port number: 65536"},
        {"PortNegativeZero", with("::1", "-0"), "not a port number: -0"},
        {"PortHex", with("::1", "0x10"), "not a port number: 0x10"},
        {"PortSpaceAfterSign", with("::1", "+ 5"), "not a port number: + 5"},
        {"PortNonAsciiDigit", with("::1", "\u0665"), "not a port number: \u0665"},
        {"BadMode", badMode, "not an answer mode: Allow"},
        {"DelayTooLarge", with("::1", "1", "2147483648"),
            "not a number of milliseconds: 2147483648"},
        {"DelayNegative", with("::1", "1", "-1"), "not a number of milliseconds: -1"},
        {"DelayExponent", with("::1", "1", "1e3"), "not a number of milliseconds: 1e3"},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        const faketv::CheckedOptions checked = faketv::checkOptions(c.arguments);
        EXPECT_EQ(checked.error, c.error);
        ASSERT_EQ(checked.options.has_value(), c.error.empty());
        if (!checked.options)
            continue;
        EXPECT_EQ(checked.options->address.addressText(), c.address);
        EXPECT_EQ(checked.options->address.port(), c.port);
        EXPECT_EQ(checked.options->questionDelay, c.delay);
    }
}

} // namespace
