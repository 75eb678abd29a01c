// telequill-send's command line: every form of key, option and usage error.

#include "frames.h"
#include "send_arguments.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using Args = std::vector<std::string>;

namespace {

using Action = SendArguments::Action;
using Kind = SendItem::Kind;

// Builds the item a key argument must turn into; each expected code in the tables is written in
// full, "KEY_" prefix included, because the parser adds the prefix before it compares.
SendItem key(const char *code)
{
    return {Kind::Key, code};
}

// Builds an expected text item; the comparison is byte for byte, so an empty text or non-ASCII
// bytes must come back exactly as they were given.
SendItem text(const std::string &value)
{
    return {Kind::Text, value};
}

// Turns a brace list of strings into the Args vector that parseSendArguments takes, so each table
// row can write its arguments inline.
Args args(std::initializer_list<std::string> list)
{
    return Args(list);
}

// Joins the arguments with single spaces to label a failing row in SCOPED_TRACE; for example,
// "mute" followed by "" shows as "mute ", so an empty argument still leaves a trace.
std::string joined(const Args &arguments)
{
    std::string line;
    // The separator depends on whether anything has been written yet, not on the position, so a
    // leading empty argument adds nothing and the next argument starts without a space.
    for (const std::string &argument : arguments)
        line += (line.empty() ? "" : " ") + argument;
    return line;
}

// Each row gives arguments and the items they must produce in that same order: "--" ends the
// options, so "--text" and "-h" after it become the keys KEY_--TEXT and KEY_-H, upper-cased like
// any other key.
TEST(SendArguments, KeysAndTextsKeepTheirOrder)
{
    const struct {
        Args arguments;
        std::vector<SendItem> items;
    } cases[] = {
        {args({"mute"}), {key("KEY_MUTE")}},
        {args({"KEY_VOLUP", "volup", "ch_list"}),
            {key("KEY_VOLUP"), key("KEY_VOLUP"), key("KEY_CH_LIST")}},
        {args({"5", "play", "Pause", "hdmi1", "plus100"}),
            {key("KEY_5"), key("KEY_PLAY"), key("KEY_PAUSE"), key("KEY_HDMI1"),
                key("KEY_PLUS100")}},
        // --raw, wherever it stands, lets codes outside the TV's table through.
        {args({"--raw", "vol_up", "KEY_VOL+"}), {key("KEY_VOL_UP"), key("KEY_VOL+")}},
        {args({"--raw", "KEY_odd"}), {key("KEY_odd")}}, // sent as written
        {args({"--text", "hi", "mute", "--text=there"}),
            {text("hi"), key("KEY_MUTE"), text("there")}},
        {args({"--text", "-5", "--text", ""}), {text("-5"), text("")}},
        {args({"--text", "h\xC3\xA9"}), {text("h\xC3\xA9")}}, // the bytes as given
        {args({"exit", "--raw", "--", "--text", "-h"}),
            {key("KEY_EXIT"), key("KEY_--TEXT"), key("KEY_-H")}},
        {args({"--raw", "-"}), {key("KEY_-")}},
    };
    // Each row is parsed on its own; on failure the parser's error is printed beside the action,
    // so a wrongly rejected row shows its reason.
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::Send) << parsed.error;
        EXPECT_EQ(parsed.options.items, c.items);
    }
}

// The names the window and the pad give the keys, and a "key_" prefix in
// any case, send the code they stand for.
TEST(SendArguments, KeysByTheirNamesAndAnyCaseOfThePrefix)
{
    // A single code can have several names: "home", "smarthub" and "Smart Hub" all give KEY_RSS,
    // and "blue" gives KEY_CYAN rather than KEY_BLUE, which "--raw key_blue" sends as a code.
    const struct {
        Args arguments;
        std::vector<SendItem> items;
    } cases[] = {
        {args({"blue", "Red", "ok", "back", "home", "smarthub"}),
            {key("KEY_CYAN"), key("KEY_RED"), key("KEY_ENTER"), key("KEY_RETURN"), key("KEY_RSS"),
                key("KEY_RSS")}},
        {args({"volume-up", "Smart Hub", "chlist", "p.size"}),
            {key("KEY_VOLUP"), key("KEY_RSS"), key("KEY_CH_LIST"), key("KEY_PICTURE_SIZE")}},
        {args({"key_volup", "Key_mute", "kEy_ch_list"}),
            {key("KEY_VOLUP"), key("KEY_MUTE"), key("KEY_CH_LIST")}},
        {args({"Key_mute", "--raw"}), {key("KEY_MUTE")}},
        // A code wins over a name; a prefixed word is a code, never a name.
        {args({"--raw", "key_blue", "KEY_blue", "vol_up"}),
            {key("KEY_BLUE"), key("KEY_blue"), key("KEY_VOL_UP")}},
        {args({"--raw", "ok\xC3\xA9"}), {key("KEY_OK\xC3\xA9")}}, // no name, as written
    };
    // Same check as the order test: the action is Send and the items match the row exactly.
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::Send) << parsed.error;
        EXPECT_EQ(parsed.options.items, c.items);
    }
}

// A typo must not look like a success: a key the TV's table lacks sends
// nothing, and the error names the key the user most likely meant.
TEST(SendArguments, UnknownKeysAreUsageErrorsWithTheLikelyKey)
{
    // Each row must be a usage error with this exact message. A hint appears only when a near key
    // exists: "vol+" becomes KEY_VOL+ and suggests KEY_VOLUP, while "gone" gets none. Fifty x's
    // give "KEY_" plus 36 X's, 40 characters in all, then an ellipsis. With "--delay x" first, the
    // delay error wins because arguments are judged in order.
    const struct {
        Args arguments;
        std::string error;
    } cases[] = {
        {args({"vol+"}),
            "unknown key 'KEY_VOL+'; did you mean KEY_VOLUP? (--list-keys lists them)"s},
        {args({"KEY_VOL+"}),
            "unknown key 'KEY_VOL+'; did you mean KEY_VOLUP? (--list-keys lists them)"s},
        {args({"mute", "KEY_mute"}),
            "unknown key 'KEY_mute'; did you mean KEY_MUTE? (--list-keys lists them)"s},
        {args({"chlst"}),
            "unknown key 'KEY_CHLST'; did you mean KEY_CH_LIST? (--list-keys lists them)"s},
        {args({"blu"}), "unknown key 'KEY_BLU'; did you mean KEY_CYAN? (--list-keys lists them)"s},
        {args({"KEY_BLUE"}),
            "unknown key 'KEY_BLUE'; did you mean KEY_CYAN? (--list-keys lists them)"s},
        {args({"key_smart_hub"}),
            "unknown key 'KEY_SMART_HUB'; did you mean KEY_RSS? (--list-keys lists them)"s},
        // Close in spelling is not enough: another number, another word.
        {args({"10"}), "unknown key 'KEY_10' (--list-keys lists them)"s},
        {args({"hdmi5"}),
            "unknown key 'KEY_HDMI5'; did you mean KEY_HDMI? (--list-keys lists them)"s},
        {args({"gone"}), "unknown key 'KEY_GONE' (--list-keys lists them)"s},
        {args({"mute", "KEY_FOOBAR", "volup"}),
            "unknown key 'KEY_FOOBAR' (--list-keys lists them)"s},
        {args({"KEY_FOOBAR", "KEY_VOL+"}), // the first unknown one
            "unknown key 'KEY_FOOBAR' (--list-keys lists them)"s},
        {args({"exit", "--", "--raw"}), // a key, not the option
            "unknown key 'KEY_--RAW' (--list-keys lists them)"s},
        {args({std::string(50, 'x')}),
            "unknown key 'KEY_"s + std::string(36, 'X') + "…' (--list-keys lists them)"s},
        // The first error counts, an unknown key's too.
        {args({"KEY_FOOBAR", "--delay", "x"}),
            "unknown key 'KEY_FOOBAR' (--list-keys lists them)"s},
        {args({"--delay", "x", "KEY_FOOBAR"}),
            "--delay 'x' is not a whole number of milliseconds from 0 to 60000"s},
        {args({"--raw"}), "nothing to send: give a key or --text"s},
    };
    // Every row must stop at UsageError, with nothing to send.
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// --port keeps a service name as text ("http"), while --timeout and --delay become numbers in
// milliseconds; --host and --settings are stored as given.
TEST(SendArguments, OptionsOverrideTheSettings)
{
    const SendArguments parsed = parseSendArguments(args({"--host", "tv.lan", "--port=http",
        "--timeout", "250", "--delay", "1500", "--settings", "/tmp/x.ini", "mute"}));
    // ASSERT rather than EXPECT, so the field checks never read the options of a failed parse.
    ASSERT_EQ(parsed.action, Action::Send) << parsed.error;
    EXPECT_EQ(parsed.options.overrides.host, "tv.lan"s);
    EXPECT_EQ(parsed.options.overrides.port, "http"s);
    EXPECT_EQ(parsed.options.overrides.connectTimeoutMs, 250);
    EXPECT_EQ(parsed.options.delayMs, 1500);
    EXPECT_EQ(parsed.options.settingsPath, "/tmp/x.ini"s);

    // With no options, the optional overrides and settingsPath are all empty, which is why each
    // one tests false, and the delay defaults to 0.
    const SendArguments plain = parseSendArguments(args({"mute"}));
    EXPECT_FALSE(plain.options.overrides.host || plain.options.overrides.port
        || plain.options.overrides.connectTimeoutMs || plain.options.settingsPath);
    EXPECT_EQ(plain.options.delayMs, 0);

    // A path is bytes: one in Latin-1 names that very file.
    EXPECT_EQ(
        parseSendArguments(args({"--settings", "/tmp/caf\xE9.ini", "mute"})).options.settingsPath,
        "/tmp/caf\xE9.ini");
}

// A question is answered even after a key or an unknown option, so "--bogus --help" shows help
// rather than an error. When two questions are asked, the first one given decides.
TEST(SendArguments, QuestionsAnswerAtOnce)
{
    const struct {
        Args arguments;
        Action action;
    } cases[] = {
        {args({"--help"}), Action::Help}, {args({"-h"}), Action::Help},
        {args({"mute", "--help"}), Action::Help}, // nothing is sent
        {args({"--bogus", "--help"}), Action::Help}, {args({"--version"}), Action::Version},
        {args({"--list-keys"}), Action::ListKeys},
        {args({"--list-keys", "--version"}), Action::ListKeys}, // the first asked
    };
    // The arguments are printed with the failure because this loop has no SCOPED_TRACE.
    for (const auto &c : cases)
        EXPECT_EQ(parseSendArguments(c.arguments).action, c.action) << joined(c.arguments);
}

// The ranges the messages state are fixed here: port 0 to 65535 (with 0 refused on its own, "00"
// included), timeout 100 to 60000, and delay 0 to 60000. "-xy" is reported by its first letter,
// "-x".
TEST(SendArguments, UsageErrorsSayWhatIsWrong)
{
    // Exactly MaxKeyCodeBytes bytes: 4 for "KEY_" plus MaxKeyCodeBytes - 4 A's. The row that adds
    // "B" is one byte over the limit.
    const std::string longestKey = "KEY_" + std::string(MaxKeyCodeBytes - 4, 'A');
    // Shows the first 40 characters ("KEY_" plus 36 A's) and then an ellipsis. The counts 187 and
    // 186 hold only while MaxKeyCodeBytes is 186, just as the text row's 187 is MaxTextBytes + 1.
    const std::string tooLongKey
        = "key too long to send: KEY_"s + std::string(36, 'A') + "… (187 bytes, at most 186)"s;
    const struct {
        Args arguments;
        std::string error;
    } cases[] = {
        {{}, "nothing to send: give a key or --text"s},
        {args({"--delay", "10"}), "nothing to send: give a key or --text"s},
        {args({"--bogus", "mute"}), "unknown or ambiguous option '--bogus'"s},
        {args({"--bogus=1", "mute"}), "unknown or ambiguous option '--bogus'"s},
        {args({"--t", "5", "mute"}), "unknown or ambiguous option '--t'"s}, // --text or --timeout
        {args({"-x", "mute"}), "unknown or ambiguous option '-x'"s},
        {args({"-xy", "mute"}), "unknown or ambiguous option '-x'"s}, // named by its letter
        {args({"mute", "--host"}), "option '--host' needs a value"s},
        {args({"--list-keys=yes"}), "option '--list-keys' takes no value"s},
        {args({"--raw=1", "mute"}), "option '--raw' takes no value"s},
        {args({"--host=", "mute"}), "--host needs a host name or an IPv4 address"s},
        {args({"--port", "70000", "mute"}),
            "--port '70000' is neither a service name nor a number from 0 to 65535"s},
        {args({"--port", "-1", "mute"}),
            "--port '-1' is neither a service name nor a number from 0 to 65535"s},
        {args({"--port", "", "mute"}),
            "--port '' is neither a service name nor a number from 0 to 65535"s},
        {args({"--port", "+5", "mute"}), // digits only, as everywhere
            "--port '+5' is neither a service name nor a number from 0 to 65535"s},
        {args({"--port", "55\x1b[2J000", "mute"}), // written out, as the send errors are
            "--port '55\\x1B[2J000' is neither a service name nor a number from 0 to 65535"s},
        // Port 0 is no TV's, for a send as for --discover and the window's dialog.
        {args({"--port", "0", "mute"}),
            "--port '0': no TV listens on port 0; give a port from 1 to 65535"s},
        {args({"--discover", "--port", "00"}),
            "--port '00': no TV listens on port 0; give a port from 1 to 65535"s},
        {args({"--timeout", "99", "mute"}),
            "--timeout '99' is not a whole number of milliseconds from 100 to 60000"s},
        {args({"--timeout", "1s", "mute"}),
            "--timeout '1s' is not a whole number of milliseconds from 100 to 60000"s},
        // A value is shown as given, never taken for a place in the message.
        {args({"--timeout", "%2", "mute"}),
            "--timeout '%2' is not a whole number of milliseconds from 100 to 60000"s},
        // Bytes that are no UTF-8 are shown as U+FFFD.
        {args({"--delay", "1\xE9", "mute"}),
            "--delay '1\uFFFD' is not a whole number of milliseconds from 0 to 60000"s},
        {args({"--delay", "-1", "mute"}),
            "--delay '-1' is not a whole number of milliseconds from 0 to 60000"s},
        {args({"--delay", "60001", "mute"}),
            "--delay '60001' is not a whole number of milliseconds from 0 to 60000"s},
        {args({"mute", ""}), "an empty key argument"s},
        {args({longestKey + "B"}), tooLongKey},
        {args({"--text", std::string(MaxTextBytes + 1, 'x')}),
            "text too long to send (187 bytes, at most 186)"s},
        // The first error counts, even when later arguments are fine.
        {args({"--delay", "x", "--timeout", "y", "mute"}),
            "--delay 'x' is not a whole number of milliseconds from 0 to 60000"s},
    };
    // Each row must be a UsageError whose message matches in full, so a change of wording breaks
    // the test on purpose.
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
    // Exactly at the limits, everything fits.
    EXPECT_EQ(parseSendArguments(args({"--raw", longestKey})).action, Action::Send);
    EXPECT_EQ(
        parseSendArguments(args({"--text", std::string(MaxTextBytes, 'x')})).action, Action::Send);
    // 0 and 60000 are the inclusive ends of the delay and timeout ranges. Here --raw follows the
    // key and still applies, so "m" need not be in the TV's table.
    EXPECT_EQ(parseSendArguments(args({"--delay", "0", "--timeout", "60000", "m", "--raw"})).action,
        Action::Send);
}

// An argument echoed raw would let "mute<ESC>[2J" clear the terminal the
// error is read on: every message writes control characters out.
TEST(SendArguments, MessagesWriteControlCharactersOut)
{
    // "KEY_" plus MaxKeyCodeBytes - 3 bell bytes is MaxKeyCodeBytes + 1 bytes, one over the limit
    // (4 + 183 = 187), so the too-long message shows a cut prefix.
    const std::string bells = "KEY_"s + std::string(MaxKeyCodeBytes - 3, '\a');
    std::string bellsShown;
    // 36 is the 40-character cut minus the 4 characters of "KEY_"; each bell is written out as the
    // four characters \x07, and all 36 appear whole.
    for (int i = 0; i < 36; ++i)
        bellsShown += "\\x07";
    // Only the start of each message is given, enough to show how the argument was written out.
    const struct {
        Args arguments;
        std::string error; // the start of the message, enough to show the argument
    } cases[] = {
        {args({"mute\x1b[2J"}), "unknown key 'KEY_MUTE\\x1B[2J'"s},
        {args({"\xC2\x9B"
               "2J"}),
            "unknown key 'KEY_\\x9B2J'"s}, // C1 CSI, as UTF-8
        // Cut to 40 characters before they are written out: no escape is cut.
        {args({"--raw", bells}), "key too long to send: KEY_"s + bellsShown + "… (187 bytes"s},
        {args({"--delay", "1\n", "mute"}), "--delay '1\\x0A' is not a whole number"s},
        {args({"--timeout", "\x1b]0;owned\a", "mute"}),
            "--timeout '\\x1B]0;owned\\x07' is not a whole number"s},
        {args({"--port", "55\r000", "mute"}), "--port '55\\x0D000' is neither"s},
        {args({"--\x1b[31m", "mute"}), "unknown or ambiguous option '--\\x1B[31m'"s},
        {args({"--\x7f=1", "mute"}), "unknown or ambiguous option '--\\x7F'"s},
        {args({"-\x01", "mute"}), "unknown or ambiguous option '-\\x01'"s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments parsed = parseSendArguments(c.arguments);
        // A prefix match keeps these rows independent of the rest of each message, such as the
        // hint or the range.
        EXPECT_TRUE(parsed.error.starts_with(c.error)) << parsed.error;
        // None of the raw control bytes used in the rows may survive anywhere in the message, not
        // only in the checked prefix. The C1 byte is not in this set; its row checks it through
        // the prefix instead.
        EXPECT_EQ(parsed.error.find_first_of("\x01\a\n\r\x1b\x7f"), std::string::npos)
            << parsed.error;
    }
}

// --discover accepts only --port, --timeout and --settings, with the same value checks as a send,
// and --help still answers first.
TEST(SendArguments, DiscoverTakesAPortALimitAndTheSettings)
{
    const SendArguments parsed = parseSendArguments(
        args({"--discover", "--port", "56000", "--timeout", "2500", "--settings", "/tmp/x.ini"}));
    ASSERT_EQ(parsed.action, Action::Discover) << parsed.error;
    EXPECT_EQ(parsed.options.overrides.port, "56000"s);
    EXPECT_EQ(parsed.options.overrides.connectTimeoutMs, 2500);
    EXPECT_EQ(parsed.options.settingsPath, "/tmp/x.ini"s);

    const SendArguments plain = parseSendArguments(args({"--discover"}));
    ASSERT_EQ(plain.action, Action::Discover);
    // Without options, discovery gets no port or timeout override, and these optionals test false.
    EXPECT_FALSE(plain.options.overrides.port || plain.options.overrides.connectTimeoutMs);
    EXPECT_EQ(parseSendArguments(args({"--discover", "--help"})).action, Action::Help);

    // One message for every sending option, whether it stands before or after --discover. A
    // --timeout or --port that cannot be read gets its own value error instead.
    const std::string sendsNothing = "--discover takes no KEY, --text, --host or --delay"s;
    const struct {
        Args arguments;
        std::string error;
    } refused[] = {
        {args({"--discover", "mute"}), sendsNothing},
        {args({"mute", "--discover"}), sendsNothing},
        {args({"--discover", "--text", "hi"}), sendsNothing},
        {args({"--discover", "--host", "192.168.1.33"}), sendsNothing},
        {args({"--discover", "--delay", "100"}), sendsNothing},
        {args({"--discover", "--timeout", "50"}),
            "--timeout '50' is not a whole number of milliseconds from 100 to 60000"s},
        {args({"--discover", "--port", "tv"}),
            "--port 'tv' is neither a service name nor a number from 0 to 65535"s},
        {args({"--discover=yes"}), "option '--discover' takes no value"s},
    };
    // Each refused row must give a UsageError with exactly this message.
    for (const auto &c : refused) {
        SCOPED_TRACE(joined(c.arguments));
        const SendArguments result = parseSendArguments(c.arguments);
        EXPECT_EQ(result.action, Action::UsageError);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(SendArguments, ParsingTwiceGivesTheSameAnswer)
{
    // getopt_long keeps its place in globals; each parse must start afresh.
    const Args arguments = args({"--text", "a", "mute"});
    // A failing parse runs first, so any position left over from a stopped parse would show up in
    // the two parses that follow.
    EXPECT_EQ(parseSendArguments(args({"--bogus"})).action, Action::UsageError);
    EXPECT_EQ(
        parseSendArguments(arguments).options.items, parseSendArguments(arguments).options.items);
    // Two items, the text "a" and the key from "mute"; a parse that started part way through the
    // arguments would find fewer.
    EXPECT_EQ(parseSendArguments(arguments).options.items.size(), 2);
}

} // namespace
