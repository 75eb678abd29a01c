#include "send_arguments.h"

#include "address_lookup.h"
#include "frames.h"
#include "tv_keys.h"
#include "value_text.h"

#include <getopt.h>

#include <limits>
#include <vector>

namespace {

enum OptionId : int {
    PositionalArgument = 1, // how getopt_long hands over a key, in order
    MissingValue = ':',
    UnknownOption = '?',
    HelpId = 'h',
    TextId = 0x100,
    SettingsId,
    HostId,
    PortId,
    TimeoutId,
    DelayId,
    ListKeysId,
    RawId,
    VersionId,
    DiscoverId,
};

// getopt_long rather than QCommandLineParser: the keys and the --text
// options are sent in the order given, and QCommandLineParser keeps only
// the order within each kind. A leading '-' in the short options makes
// getopt_long hand over every key where it stands; the ':' tells a
// missing value from an unknown option.
constexpr char ShortOptions[] = "-:h";
const option LongOptions[] = {
    {"text", required_argument, nullptr, TextId},
    {"settings", required_argument, nullptr, SettingsId},
    {"host", required_argument, nullptr, HostId},
    {"port", required_argument, nullptr, PortId},
    {"timeout", required_argument, nullptr, TimeoutId},
    {"delay", required_argument, nullptr, DelayId},
    {"list-keys", no_argument, nullptr, ListKeysId},
    {"raw", no_argument, nullptr, RawId},
    {"discover", no_argument, nullptr, DiscoverId},
    {"help", no_argument, nullptr, HelpId},
    {"version", no_argument, nullptr, VersionId},
    {nullptr, 0, nullptr, 0},
};

// An argument as the option takes it: UTF-8, each byte that starts no valid
// UTF-8 sequence replaced by U+FFFD, as the settings file's values are.
std::string utf8(std::string_view bytes)
{
    return valueText(bytes, std::numeric_limits<std::size_t>::max());
}

// An argument as a message shows it: UTF-8, its control characters written
// out, so that echoing "mute<ESC>[2J" never clears the user's terminal.
std::string text(std::string_view bytes)
{
    return escapeControlCharacters(utf8(bytes));
}

// The first 40 characters of an over-long argument, for a message; cut
// before it is written out, so no escape is cut in half.
std::string shortened(std::string_view bytes)
{
    constexpr std::size_t Shown = 40;
    const std::string whole = utf8(bytes);
    const std::string cut = valueText(whole, Shown);
    return cut.size() < whole.size() ? escapeControlCharacters(cut) + "…"
                                     : escapeControlCharacters(whole);
}

// Collects what the options say; the first error wins.
class Collector {
public:
    SendArguments result;

    void fail(const std::string &error)
    {
        if (result.error.empty())
            result.error = error;
    }

    void addKey(const std::string &argument)
    {
        if (argument.empty())
            return fail("an empty key argument");
        std::string code = keyCodeFor(argument);
        if (code.size() > MaxKeyCodeBytes) {
            return fail("key too long to send: " + shortened(code) + " ("
                + std::to_string(code.size()) + " bytes, at most " + std::to_string(MaxKeyCodeBytes)
                + ")");
        }
        if (!m_unknownKey && !isTvKeyCode(code)) {
            m_unknownKey = unknownKeyError(code);
            m_unknownKeyFirst = result.error.empty();
        }
        result.options.items.push_back({SendItem::Kind::Key, std::move(code)});
    }

    // --raw may follow the keys it lets through.
    void setRaw() { m_raw = true; }

    void addText(const std::string &value)
    {
        if (value.size() > MaxTextBytes) {
            return fail("text too long to send (" + std::to_string(value.size())
                + " bytes, at most " + std::to_string(MaxTextBytes) + ")");
        }
        result.options.items.push_back({SendItem::Kind::Text, value});
    }

    void setHost(const std::string &host)
    {
        if (host.empty())
            return fail("--host needs a host name or an IPv4 address");
        result.options.overrides.host = host;
    }

    // The rule every part shares: port 0 is no TV's, for a send as for a search.
    void setPort(const std::string &port)
    {
        const std::optional<std::uint16_t> number = port.empty() ? std::nullopt : lookUpPort(port);
        if (!number) {
            return fail("--port '" + text(port)
                + "' is neither a service name nor a number from 0 to 65535");
        }
        if (*number == 0)
            return fail("--port '" + text(port)
                + "': no TV listens on port 0; give a port from 1 to 65535");
        result.options.overrides.port = port;
    }

    void setTimeout(const std::string &value)
    {
        const auto ms = parseConnectTimeout(value);
        if (!ms) {
            return fail("--timeout '" + text(value)
                + "' is not a whole number of milliseconds from "
                + std::to_string(MinConnectTimeoutMs) + " to "
                + std::to_string(MaxConnectTimeoutMs));
        }
        result.options.overrides.connectTimeoutMs = *ms;
    }

    void setDelay(const std::string &value)
    {
        const auto ms = parseMilliseconds(value, 0, MaxDelayMs);
        if (!ms) {
            return fail("--delay '" + text(value)
                + "' is not a whole number of milliseconds from 0 to "
                + std::to_string(MaxDelayMs));
        }
        result.options.delayMs = *ms;
    }

    // --help, --version and --list-keys answer at once; the first given counts.
    void answer(SendArguments::Action action)
    {
        if (m_answer == SendArguments::Action::Send)
            m_answer = action;
    }

    void setDiscover() { m_discover = true; }

    SendArguments finish()
    {
        if (m_unknownKey && !m_raw && m_unknownKeyFirst)
            result.error = *m_unknownKey;
        if (m_discover && m_answer == SendArguments::Action::Send && result.error.empty())
            checkDiscover();
        if (m_answer != SendArguments::Action::Send)
            result.action = m_answer;
        else if (!result.error.empty())
            result.action = SendArguments::Action::UsageError;
        else if (m_discover)
            result.action = SendArguments::Action::Discover;
        else if (result.options.items.empty()) {
            result.action = SendArguments::Action::UsageError;
            result.error = "nothing to send: give a key or --text";
        }
        return result;
    }

private:
    // A search sends nothing, to no host given: what only a send uses is
    // refused rather than ignored.
    void checkDiscover()
    {
        const SendOptions &options = result.options;
        if (!options.items.empty() || options.overrides.host || options.delayMs != 0)
            fail("--discover takes no KEY, --text, --host or --delay");
    }

    SendArguments::Action m_answer = SendArguments::Action::Send;
    bool m_discover = false;
    bool m_raw = false;
    std::optional<std::string> m_unknownKey; // the first key not in the TV's table
    bool m_unknownKeyFirst = false; // no error came before it
};

// The option getopt_long stopped at, as the user wrote it: a short one by
// its letter (it may sit inside a cluster such as -hx), a long one by the
// argument just passed, without any "=value".
std::string offendingOption(int shortOrId, std::string_view lastArgument)
{
    if (shortOrId == 0)
        return text(lastArgument.substr(0, lastArgument.find('=')));
    for (const option &known : LongOptions) {
        if (known.name && known.val == shortOrId)
            return std::string("--") + known.name;
    }
    return text(std::string {'-', static_cast<char>(shortOrId)});
}

std::string optionError(int id, std::string_view lastArgument)
{
    const std::string written = offendingOption(optopt, lastArgument);
    if (id == MissingValue)
        return "option '" + written + "' needs a value";
    if (optopt >= TextId) // a known long option, given a value it does not take
        return "option '" + written + "' takes no value";
    return "unknown or ambiguous option '" + written + "'";
}

} // namespace

std::string unknownKeyError(std::string_view code)
{
    constexpr std::size_t ShownBytes = 40;
    const std::string shown
        = code.size() > ShownBytes ? text(code.substr(0, ShownBytes)) + "…" : text(code);
    const std::string nearest = nearestTvKeyCode(code);
    const std::string suggestion = nearest.empty() ? "" : "; did you mean " + nearest + "?";
    return "unknown key '" + shown + "'" + suggestion + " (--list-keys lists them)";
}

std::string keyCodeFor(std::string_view argument)
{
    if (argument.starts_with("KEY_"))
        return std::string(argument); // as written: --raw may send a code the table lacks
    // ASCII letters only, whatever the locale: the TV's codes are ASCII.
    const auto upper = [](std::string_view text) {
        std::string result;
        for (const char c : text)
            result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return result;
    };
    // "key_volup" means KEY_VOLUP, not KEY_KEY_VOLUP.
    const bool prefixed = upper(argument.substr(0, 4)) == "KEY_";
    if (prefixed)
        argument.remove_prefix(4);
    std::string code = "KEY_" + upper(argument);
    if (prefixed || isTvKeyCode(code))
        return code;
    std::string named = tvKeyCodeForName(argument); // "blue", "ok", "smart hub"
    return named.empty() ? code : named;
}

SendArguments parseSendArguments(const std::vector<std::string> &arguments)
{
    // getopt_long wants a writable argv; it does not reorder it here.
    std::vector<std::string> storage {"telequill-send"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    Collector collector;
    optind = 0; // a fresh scan, also when called again
    opterr = 0; // the messages are made here
    for (int id; (id = getopt_long(argc, argv.data(), ShortOptions, LongOptions, nullptr)) != -1;) {
        const std::string value = optarg ? std::string(optarg) : std::string();
        switch (id) {
        case PositionalArgument:
            collector.addKey(value);
            break;
        case TextId:
            collector.addText(value);
            break;
        case SettingsId:
            collector.result.options.settingsPath = value; // a path is bytes
            break;
        case HostId:
            collector.setHost(utf8(value));
            break;
        case PortId:
            collector.setPort(utf8(value));
            break;
        case TimeoutId:
            collector.setTimeout(utf8(value));
            break;
        case DelayId:
            collector.setDelay(utf8(value));
            break;
        case RawId:
            collector.setRaw();
            break;
        case ListKeysId:
            collector.answer(SendArguments::Action::ListKeys);
            break;
        case DiscoverId:
            collector.setDiscover();
            break;
        case HelpId:
            collector.answer(SendArguments::Action::Help);
            break;
        case VersionId:
            collector.answer(SendArguments::Action::Version);
            break;
        default:
            collector.fail(optionError(id, argv[static_cast<size_t>(optind - 1)]));
            break;
        }
    }
    // Whatever follows "--" is keys, even when it looks like an option.
    for (int i = optind; i < argc; ++i)
        collector.addKey(storage[static_cast<std::size_t>(i)]);
    return collector.finish();
}

std::string_view sendHelpText()
{
    return R"(Usage: telequill-send [OPTION]... KEY...
  or:  telequill-send --discover [--port PORT] [--timeout MS] [--settings FILE]
Sends remote-control keys and texts to the TV, each over a short connection
of its own, exactly as the Telequill window does, with its settings.
With --discover, finds the TVs on this PC's networks instead and prints one
line for each, sorted by address: ADDRESS, PORT, NAME and MODEL, separated
by tabs (NAME and MODEL empty when the TV does not tell them).

A KEY is one of the TV's key codes that --list-keys prints. One that starts
with KEY_ is taken as written, key_ in another case is read as KEY_; any
other is upper-cased and prefixed with KEY_ ("mute" sends KEY_MUTE, "5"
KEY_5, "play" KEY_PLAY). A KEY may also be a key's name in the window or on
the remote pad, in any case, blanks and dashes left out or not: "blue"
sends KEY_CYAN, "ok" KEY_ENTER, "back" KEY_RETURN, "home" and "smarthub"
KEY_RSS, "volume-up" KEY_VOLUP. A KEY that is none of these is a usage
error, unless --raw is given. Keys and texts go in
the order given; the first that cannot be sent ends the run.

      --text TEXT      send TEXT as typed text
      --settings FILE  read the settings from FILE instead of the window's
                       Telequill.ini
      --host HOST      send to HOST instead of the TV in the settings (needed
                       when a settings file names no TV)
      --port PORT      use PORT (a number or a service name); with
                       --discover, the remote-control port TVs must accept
                       connections on (the settings' RemotePort otherwise)
      --timeout MS     give a connection attempt up after MS milliseconds
                       (100 to 60000; the settings' ConnectTimeout otherwise);
                       with --discover, end the whole search after MS
                       milliseconds (it takes 6 seconds at most anyway)
      --delay MS       wait at least MS milliseconds between two sends
                       (0 to 60000)
      --raw            send every KEY even when it is not in the list of the
                       TV's key codes (for codes the list lacks)
      --list-keys      print every key code of the TV's remote that
                       telequill-send knows, one per line, sorted
      --discover       find the TVs on this PC's networks (see above)
  -h, --help           print this help
      --version        print the version

Exit status: 0 when every packet was sent, 1 when a send failed (the error
is printed, the keys after it are not sent), 2 for a usage error (nothing is
sent), 3 when the TV refused this PC (the keys after the first are not
sent). With --discover: 0 when a TV was found, 1 when none was, 2 for a
usage error. 1 also when what --help, --version, --list-keys or --discover
print cannot all be written (the error is printed).
)";
}
