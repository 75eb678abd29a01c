#include "send_arguments.h"

#include "address_lookup.h"
#include "frames.h"
#include "tv_keys.h"

#include <getopt.h>

#include <vector>

using namespace Qt::StringLiterals;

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

QString text(const char *bytes)
{
    return QString::fromLocal8Bit(bytes);
}

// Collects what the options say; the first error wins.
class Collector {
public:
    SendArguments result;

    void fail(const QString &error)
    {
        if (result.error.isEmpty())
            result.error = error;
    }

    void addKey(const QByteArray &argument)
    {
        if (argument.isEmpty())
            return fail(u"an empty key argument"_s);
        const QByteArray code = keyCodeFor(argument);
        if (std::size_t(code.size()) > MaxKeyCodeBytes) {
            return fail(u"key too long to send: %1 (%2 bytes, at most %3)"_s
                            .arg(text(code.constData()).left(40) + u"…"_s)
                            .arg(code.size())
                            .arg(MaxKeyCodeBytes));
        }
        if (!m_unknownKey && !isTvKeyCode(code.toStdString())) {
            m_unknownKey = unknownKeyError(code);
            m_unknownKeyFirst = result.error.isEmpty();
        }
        result.options.items.append({SendItem::Kind::Key, code});
    }

    // --raw may follow the keys it lets through.
    void setRaw() { m_raw = true; }

    void addText(const QByteArray &value)
    {
        if (std::size_t(value.size()) > MaxTextBytes) {
            return fail(u"text too long to send (%1 bytes, at most %2)"_s.arg(value.size())
                            .arg(MaxTextBytes));
        }
        result.options.items.append({SendItem::Kind::Text, value});
    }

    void setHost(const QString &host)
    {
        if (host.isEmpty())
            return fail(u"--host needs a host name or an IPv4 address"_s);
        result.options.overrides.host = host;
    }

    // The rule every part shares: port 0 is no TV's, for a send as for a search.
    void setPort(const QString &port)
    {
        const std::optional<std::uint16_t> number
            = port.isEmpty() ? std::nullopt : lookUpPort(port);
        if (!number) {
            return fail(u"--port '%1' is neither a service name nor a number from 0 to 65535"_s.arg(
                escapeControlCharacters(port)));
        }
        if (*number == 0)
            return fail(
                u"--port '%1': no TV listens on port 0; give a port from 1 to 65535"_s.arg(port));
        result.options.overrides.port = port;
    }

    void setTimeout(const QString &value)
    {
        const auto ms = parseConnectTimeout(value);
        if (!ms) {
            return fail(
                u"--timeout '%1' is not a whole number of milliseconds from %2 to %3"_s.arg(value)
                    .arg(MinConnectTimeoutMs)
                    .arg(MaxConnectTimeoutMs));
        }
        result.options.overrides.connectTimeoutMs = *ms;
    }

    void setDelay(const QString &value)
    {
        const auto ms = parseMilliseconds(value, 0, MaxDelayMs);
        if (!ms) {
            return fail(
                u"--delay '%1' is not a whole number of milliseconds from 0 to %2"_s.arg(value).arg(
                    MaxDelayMs));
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
        if (m_discover && m_answer == SendArguments::Action::Send && result.error.isEmpty())
            checkDiscover();
        if (m_answer != SendArguments::Action::Send)
            result.action = m_answer;
        else if (!result.error.isEmpty())
            result.action = SendArguments::Action::UsageError;
        else if (m_discover)
            result.action = SendArguments::Action::Discover;
        else if (result.options.items.isEmpty()) {
            result.action = SendArguments::Action::UsageError;
            result.error = u"nothing to send: give a key or --text"_s;
        }
        return result;
    }

private:
    // A search sends nothing, to no host given: what only a send uses is
    // refused rather than ignored.
    void checkDiscover()
    {
        const SendOptions &options = result.options;
        if (!options.items.isEmpty() || options.overrides.host || options.delayMs != 0)
            fail(u"--discover takes no KEY, --text, --host or --delay"_s);
    }

    SendArguments::Action m_answer = SendArguments::Action::Send;
    bool m_discover = false;
    bool m_raw = false;
    std::optional<QString> m_unknownKey; // the first key not in the TV's table
    bool m_unknownKeyFirst = false; // no error came before it
};

// The option getopt_long stopped at, as the user wrote it: a short one by
// its letter (it may sit inside a cluster such as -hx), a long one by the
// argument just passed, without any "=value".
QString offendingOption(int shortOrId, const char *lastArgument)
{
    if (shortOrId == 0)
        return text(lastArgument).section(u'=', 0, 0);
    for (const option &known : LongOptions) {
        if (known.name && known.val == shortOrId)
            return u"--"_s + text(known.name);
    }
    return u"-"_s + QChar(shortOrId);
}

QString optionError(int id, const char *lastArgument)
{
    const QString written = offendingOption(optopt, lastArgument);
    if (id == MissingValue)
        return u"option '%1' needs a value"_s.arg(written);
    if (optopt >= TextId) // a known long option, given a value it does not take
        return u"option '%1' takes no value"_s.arg(written);
    return u"unknown or ambiguous option '%1'"_s.arg(written);
}

} // namespace

QString unknownKeyError(const QByteArray &code)
{
    const QString shown
        = code.size() > 40 ? text(code.left(40).constData()) + u"…"_s : text(code.constData());
    const QByteArray nearest = QByteArray::fromStdString(nearestTvKeyCode(code.toStdString()));
    const QString suggestion
        = nearest.isEmpty() ? QString() : u"; did you mean %1?"_s.arg(QString::fromLatin1(nearest));
    return u"unknown key '%1'%2 (--list-keys lists them)"_s.arg(shown, suggestion);
}

QByteArray keyCodeFor(const QByteArray &argument)
{
    if (argument.startsWith("KEY_"))
        return argument;
    return "KEY_" + argument.toUpper();
}

SendArguments parseSendArguments(const QByteArrayList &arguments)
{
    // getopt_long wants a writable argv; it does not reorder it here.
    QByteArrayList storage = QByteArrayList {"telequill-send"} + arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    Collector collector;
    optind = 0; // a fresh scan, also when called again
    opterr = 0; // the messages are made here
    for (int id; (id = getopt_long(argc, argv.data(), ShortOptions, LongOptions, nullptr)) != -1;) {
        const QByteArray value = optarg ? QByteArray(optarg) : QByteArray();
        switch (id) {
        case PositionalArgument:
            collector.addKey(value);
            break;
        case TextId:
            collector.addText(value);
            break;
        case SettingsId:
            collector.result.options.settingsPath = text(optarg);
            break;
        case HostId:
            collector.setHost(text(optarg));
            break;
        case PortId:
            collector.setPort(text(optarg));
            break;
        case TimeoutId:
            collector.setTimeout(text(optarg));
            break;
        case DelayId:
            collector.setDelay(text(optarg));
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
        collector.addKey(storage[i]);
    return collector.finish();
}

QString sendHelpText()
{
    return uR"(Usage: telequill-send [OPTION]... KEY...
  or:  telequill-send --discover [--port PORT] [--timeout MS] [--settings FILE]
Sends remote-control keys and texts to the TV, each over a short connection
of its own, exactly as the Telequill window does, with its settings.
With --discover, finds the TVs on this PC's networks instead and prints one
line for each, sorted by address: ADDRESS, PORT, NAME and MODEL, separated
by tabs (NAME and MODEL empty when the TV does not tell them).

A KEY is one of the TV's key codes that --list-keys prints. One that starts
with KEY_ is taken as written; any other is upper-cased and prefixed with
KEY_ ("mute" sends KEY_MUTE, "5" KEY_5, "play" KEY_PLAY). A KEY that is not
in that list is a usage error, unless --raw is given. Keys and texts go in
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
usage error.
)"_s;
}
