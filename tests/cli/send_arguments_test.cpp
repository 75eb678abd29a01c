// telequill-send's command line: every form of key, option and usage error.

#include "frames.h"
#include "send_arguments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Action = SendArguments::Action;
using Kind = SendItem::Kind;

SendItem key(const char *code)
{
    return {Kind::Key, code};
}

SendItem text(const QByteArray &value)
{
    return {Kind::Text, value};
}

QByteArrayList args(std::initializer_list<QByteArray> list)
{
    return QByteArrayList(list);
}

TEST(SendArguments, KeysAndTextsKeepTheirOrder)
{
    const struct {
        QByteArrayList arguments;
        QList<SendItem> items;
    } cases[] = {
        {args({"mute"}), {key("KEY_MUTE")}},
        {args({"KEY_VOLUP", "volup", "ch_list"}),
            {key("KEY_VOLUP"), key("KEY_VOLUP"), key("KEY_CH_LIST")}},
        {args({"5", "play", "Pause", "hdmi1", "plus100"}),
            {key("KEY_5"), key("KEY_PLAY"), key("KEY_PAUSE"), key("KEY_HDMI1"),
                key("KEY_PLUS100")}},
        // --raw, wherever it stands, lets codes outside the TV's table through.
        {args({"--raw", "vol_up", "KEY_VOL+"}), {key("KEY_VOL_UP"), key("KEY_VOL+")}},
        {args({"Key_mute", "--raw"}), {key("KEY_KEY_MUTE")}}, // only "KEY_" as written counts
        {args({"--raw", "KEY_odd"}), {key("KEY_odd")}}, // sent as written
        {args({"--text", "hi", "mute", "--text=there"}),
            {text("hi"), key("KEY_MUTE"), text("there")}},
        {args({"--text", "-5", "--text", ""}), {text("-5"), text("")}},
        {args({"--text", "h\xC3\xA9"}), {text("h\xC3\xA9")}}, // the bytes as given
        {args({"exit", "--raw", "--", "--text", "-h"}),
            {key("KEY_EXIT"), key("KEY_--TEXT"), key("KEY_-H")}},
        {args({"--raw", "-"}), {key("KEY_-")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::Send) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options.items, c.items);
    }
}

// A typo must not look like a success: a key the TV's table lacks sends
// nothing, and the error names the key the user most likely meant.
TEST(SendArguments, UnknownKeysAreUsageErrorsWithTheLikelyKey)
{
    const struct {
        QByteArrayList arguments;
        QString error;
    } cases[] = {
        {args({"vol+"}),
            u"unknown key 'KEY_VOL+'; did you mean KEY_VOLUP? (--list-keys lists them)"_s},
        {args({"KEY_VOL+"}),
            u"unknown key 'KEY_VOL+'; did you mean KEY_VOLUP? (--list-keys lists them)"_s},
        {args({"mute", "KEY_mute"}),
            u"unknown key 'KEY_mute'; did you mean KEY_MUTE? (--list-keys lists them)"_s},
        {args({"chlist"}),
            u"unknown key 'KEY_CHLIST'; did you mean KEY_CH_LIST? (--list-keys lists them)"_s},
        {args({"mute", "KEY_FOOBAR", "volup"}),
            u"unknown key 'KEY_FOOBAR' (--list-keys lists them)"_s},
        {args({"KEY_FOOBAR", "KEY_VOL+"}), // the first unknown one
            u"unknown key 'KEY_FOOBAR' (--list-keys lists them)"_s},
        {args({"exit", "--", "--raw"}), // a key, not the option
            u"unknown key 'KEY_--RAW' (--list-keys lists them)"_s},
        {args({QByteArray(50, 'x')}),
            u"unknown key 'KEY_"_s + QString(36, u'X') + u"…' (--list-keys lists them)"_s},
        // The first error counts, an unknown key's too.
        {args({"KEY_FOOBAR", "--delay", "x"}),
            u"unknown key 'KEY_FOOBAR' (--list-keys lists them)"_s},
        {args({"--delay", "x", "KEY_FOOBAR"}),
            u"--delay 'x' is not a whole number of milliseconds from 0 to 60000"_s},
        {args({"--raw"}), u"nothing to send: give a key or --text"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(SendArguments, OptionsOverrideTheSettings)
{
    const SendArguments parsed = parseSendArguments(args({"--host", "tv.lan", "--port=http",
        "--timeout", "250", "--delay", "1500", "--settings", "/tmp/x.ini", "mute"}));
    ASSERT_EQ(parsed.action, Action::Send) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.overrides.host, u"tv.lan"_s);
    EXPECT_EQ(parsed.options.overrides.port, u"http"_s);
    EXPECT_EQ(parsed.options.overrides.connectTimeoutMs, 250);
    EXPECT_EQ(parsed.options.delayMs, 1500);
    EXPECT_EQ(parsed.options.settingsPath, u"/tmp/x.ini"_s);

    const SendArguments plain = parseSendArguments(args({"mute"}));
    EXPECT_FALSE(plain.options.overrides.host || plain.options.overrides.port
        || plain.options.overrides.connectTimeoutMs || plain.options.settingsPath);
    EXPECT_EQ(plain.options.delayMs, 0);
}

TEST(SendArguments, QuestionsAnswerAtOnce)
{
    const struct {
        QByteArrayList arguments;
        Action action;
    } cases[] = {
        {args({"--help"}), Action::Help}, {args({"-h"}), Action::Help},
        {args({"mute", "--help"}), Action::Help}, // nothing is sent
        {args({"--bogus", "--help"}), Action::Help}, {args({"--version"}), Action::Version},
        {args({"--list-keys"}), Action::ListKeys},
        {args({"--list-keys", "--version"}), Action::ListKeys}, // the first asked
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSendArguments(c.arguments).action, c.action)
            << c.arguments.join(' ').toStdString();
}

TEST(SendArguments, UsageErrorsSayWhatIsWrong)
{
    const QByteArray longestKey = "KEY_" + QByteArray(MaxKeyCodeBytes - 4, 'A');
    const QString tooLongKey
        = u"key too long to send: KEY_"_s + QString(36, u'A') + u"… (187 bytes, at most 186)"_s;
    const struct {
        QByteArrayList arguments;
        QString error;
    } cases[] = {
        {{}, u"nothing to send: give a key or --text"_s},
        {args({"--delay", "10"}), u"nothing to send: give a key or --text"_s},
        {args({"--bogus", "mute"}), u"unknown or ambiguous option '--bogus'"_s},
        {args({"--bogus=1", "mute"}), u"unknown or ambiguous option '--bogus'"_s},
        {args({"--t", "5", "mute"}), u"unknown or ambiguous option '--t'"_s}, // --text or --timeout
        {args({"-x", "mute"}), u"unknown or ambiguous option '-x'"_s},
        {args({"-xy", "mute"}), u"unknown or ambiguous option '-x'"_s}, // named by its letter
        {args({"mute", "--host"}), u"option '--host' needs a value"_s},
        {args({"--list-keys=yes"}), u"option '--list-keys' takes no value"_s},
        {args({"--raw=1", "mute"}), u"option '--raw' takes no value"_s},
        {args({"--host=", "mute"}), u"--host needs a host name or an IPv4 address"_s},
        {args({"--port", "70000", "mute"}),
            u"--port '70000' is neither a service name nor a number from 0 to 65535"_s},
        {args({"--port", "-1", "mute"}),
            u"--port '-1' is neither a service name nor a number from 0 to 65535"_s},
        {args({"--port", "", "mute"}),
            u"--port '' is neither a service name nor a number from 0 to 65535"_s},
        {args({"--port", "+5", "mute"}), // digits only, as everywhere
            u"--port '+5' is neither a service name nor a number from 0 to 65535"_s},
        {args({"--port", "55\x1b[2J000", "mute"}), // written out, as the send errors are
            u"--port '55\\x1B[2J000' is neither a service name nor a number from 0 to 65535"_s},
        // Port 0 is no TV's, for a send as for --discover and the window's dialog.
        {args({"--port", "0", "mute"}),
            u"--port '0': no TV listens on port 0; give a port from 1 to 65535"_s},
        {args({"--discover", "--port", "00"}),
            u"--port '00': no TV listens on port 0; give a port from 1 to 65535"_s},
        {args({"--timeout", "99", "mute"}),
            u"--timeout '99' is not a whole number of milliseconds from 100 to 60000"_s},
        {args({"--timeout", "1s", "mute"}),
            u"--timeout '1s' is not a whole number of milliseconds from 100 to 60000"_s},
        {args({"--delay", "-1", "mute"}),
            u"--delay '-1' is not a whole number of milliseconds from 0 to 60000"_s},
        {args({"--delay", "60001", "mute"}),
            u"--delay '60001' is not a whole number of milliseconds from 0 to 60000"_s},
        {args({"mute", ""}), u"an empty key argument"_s},
        {args({longestKey + "B"}), tooLongKey},
        {args({"--text", QByteArray(MaxTextBytes + 1, 'x')}),
            u"text too long to send (187 bytes, at most 186)"_s},
        // The first error counts, even when later arguments are fine.
        {args({"--delay", "x", "--timeout", "y", "mute"}),
            u"--delay 'x' is not a whole number of milliseconds from 0 to 60000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SendArguments parsed = parseSendArguments(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
    // Exactly at the limits, everything fits.
    EXPECT_EQ(parseSendArguments(args({"--raw", longestKey})).action, Action::Send);
    EXPECT_EQ(
        parseSendArguments(args({"--text", QByteArray(MaxTextBytes, 'x')})).action, Action::Send);
    EXPECT_EQ(parseSendArguments(args({"--delay", "0", "--timeout", "60000", "m", "--raw"})).action,
        Action::Send);
}

TEST(SendArguments, DiscoverTakesAPortALimitAndTheSettings)
{
    const SendArguments parsed = parseSendArguments(
        args({"--discover", "--port", "56000", "--timeout", "2500", "--settings", "/tmp/x.ini"}));
    ASSERT_EQ(parsed.action, Action::Discover) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.overrides.port, u"56000"_s);
    EXPECT_EQ(parsed.options.overrides.connectTimeoutMs, 2500);
    EXPECT_EQ(parsed.options.settingsPath, u"/tmp/x.ini"_s);

    const SendArguments plain = parseSendArguments(args({"--discover"}));
    ASSERT_EQ(plain.action, Action::Discover);
    EXPECT_FALSE(plain.options.overrides.port || plain.options.overrides.connectTimeoutMs);
    EXPECT_EQ(parseSendArguments(args({"--discover", "--help"})).action, Action::Help);

    const QString sendsNothing = u"--discover takes no KEY, --text, --host or --delay"_s;
    const struct {
        QByteArrayList arguments;
        QString error;
    } refused[] = {
        {args({"--discover", "mute"}), sendsNothing},
        {args({"mute", "--discover"}), sendsNothing},
        {args({"--discover", "--text", "hi"}), sendsNothing},
        {args({"--discover", "--host", "192.168.1.33"}), sendsNothing},
        {args({"--discover", "--delay", "100"}), sendsNothing},
        {args({"--discover", "--timeout", "50"}),
            u"--timeout '50' is not a whole number of milliseconds from 100 to 60000"_s},
        {args({"--discover", "--port", "tv"}),
            u"--port 'tv' is neither a service name nor a number from 0 to 65535"_s},
        {args({"--discover=yes"}), u"option '--discover' takes no value"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const SendArguments result = parseSendArguments(c.arguments);
        EXPECT_EQ(result.action, Action::UsageError);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(SendArguments, ParsingTwiceGivesTheSameAnswer)
{
    // getopt_long keeps its place in globals; each parse must start afresh.
    const QByteArrayList arguments = args({"--text", "a", "mute"});
    EXPECT_EQ(parseSendArguments(args({"--bogus"})).action, Action::UsageError);
    EXPECT_EQ(
        parseSendArguments(arguments).options.items, parseSendArguments(arguments).options.items);
    EXPECT_EQ(parseSendArguments(arguments).options.items.size(), 2);
}

} // namespace
