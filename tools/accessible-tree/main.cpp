// Prints what a running Qt program shows assistive technology, as a screen
// reader sees it on the desktop's accessibility bus:
//
//     accessible-tree SESSION_BUS_ADDRESS [PID]
//
// The session bus names the accessibility bus (org.a11y.Bus, served by
// at-spi-bus-launcher); without a PID, its address is printed. With one, the
// tree of the program with that PID: one line per object, depth first from
// the program's root, fields separated by tabs:
//     <depth> <role> <name> <description> <text> <states>
// where text is the object's whole text when it has one (fields, labels) and
// states lists the few that tests look at (enabled, focused, checked,
// showing), comma-separated. Backslash, tab, newline and other control
// characters in texts are written as \\, \t, \n and \xNN. Exit code 1 while
// there is no accessibility bus or no such program on it (yet), 2 for usage
// errors.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int CallTimeoutMs = 5000;
// A tree deeper or larger than a dialog's means a loop in the references.
constexpr int MaxDepth = 32;
constexpr int MaxObjects = 5000;

const QString RootPath = u"/org/a11y/atspi/accessible/root"_s;
const QString AccessibleInterface = u"org.a11y.atspi.Accessible"_s;
const QString TextInterface = u"org.a11y.atspi.Text"_s;

struct Reference {
    QString service;
    QString path;
};

// Bit numbers of the states printed, as the accessibility protocol counts them.
struct StateName {
    int bit;
    const char *name;
};
constexpr StateName PrintedStates[]
    = {{8, "enabled"}, {12, "focused"}, {4, "checked"}, {24, "showing"}};

class TreeReader {
public:
    explicit TreeReader(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }

    std::optional<QString> serviceOf(qint64 pid) const;
    bool print(const Reference &object, int depth);

private:
    QDBusMessage call(const Reference &object, const QString &interface, const QString &method,
        const QVariantList &arguments = {}) const;
    QVariant result(const Reference &object, const QString &interface, const QString &method,
        const QVariantList &arguments = {}) const;
    QString property(const Reference &object, const QString &name) const;
    QList<Reference> children(const Reference &object) const;
    QString states(const Reference &object) const;

    QDBusConnection m_bus;
    int m_printed = 0;
};

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += u"\\x"_s + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

std::optional<QString> TreeReader::serviceOf(qint64 pid) const
{
    QDBusConnectionInterface *bus = m_bus.interface();
    const QStringList names = bus->registeredServiceNames().value();
    for (const QString &name : names) {
        if (!name.startsWith(u':') || name == m_bus.baseService())
            continue;
        if (static_cast<qint64>(bus->servicePid(name).value()) == pid)
            return name;
    }
    return std::nullopt;
}

QDBusMessage TreeReader::call(const Reference &object, const QString &interface,
    const QString &method, const QVariantList &arguments) const
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    return m_bus.call(message, QDBus::Block, CallTimeoutMs);
}

QVariant TreeReader::result(const Reference &object, const QString &interface,
    const QString &method, const QVariantList &arguments) const
{
    const QDBusMessage reply = call(object, interface, method, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().front();
}

QString TreeReader::property(const Reference &object, const QString &name) const
{
    const QVariant value = result(
        object, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {AccessibleInterface, name});
    return value.value<QDBusVariant>().variant().toString();
}

QList<Reference> TreeReader::children(const Reference &object) const
{
    QList<Reference> found;
    const QVariant value = result(object, AccessibleInterface, u"GetChildren"_s);
    if (!value.canConvert<QDBusArgument>())
        return found;
    const auto list = value.value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        found.append({service, path.path()});
    }
    list.endArray();
    return found;
}

QString TreeReader::states(const Reference &object) const
{
    const QVariant value = result(object, AccessibleInterface, u"GetState"_s);
    const auto words = qdbus_cast<QList<uint>>(value);
    QStringList names;
    for (const StateName &state : PrintedStates) {
        const auto word = static_cast<qsizetype>(state.bit / 32);
        if (word < words.size() && (words[word] >> (state.bit % 32)) & 1U)
            names.append(QString::fromLatin1(state.name));
    }
    return names.join(u',');
}

bool TreeReader::print(const Reference &object, int depth)
{
    if (depth > MaxDepth || ++m_printed > MaxObjects)
        return false;
    const QString role = result(object, AccessibleInterface, u"GetRoleName"_s).toString();
    const auto interfaces
        = qdbus_cast<QStringList>(result(object, AccessibleInterface, u"GetInterfaces"_s));
    QString text;
    if (interfaces.contains(TextInterface))
        text = result(object, TextInterface, u"GetText"_s, {0, -1}).toString();
    const QString line = u"%1\t%2\t%3\t%4\t%5\t%6\n"_s.arg(depth).arg(escaped(role),
        escaped(property(object, u"Name"_s)), escaped(property(object, u"Description"_s)),
        escaped(text), states(object));
    std::fputs(line.toUtf8().constData(), stdout);
    for (const Reference &child : children(object)) {
        if (!print(child, depth + 1))
            return false;
    }
    return true;
}

} // namespace

namespace {

// The accessibility bus's address, as the session bus tells it.
std::optional<QString> accessibilityBusAddress(const QString &sessionAddress)
{
    const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, u"session"_s);
    if (!session.isConnected()) {
        std::fprintf(stderr, "accessible-tree: cannot connect to %s: %s\n",
            qPrintable(sessionAddress), qPrintable(session.lastError().message()));
        return std::nullopt;
    }
    const QDBusMessage reply
        = session.call(QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                           u"org.a11y.Bus"_s, u"GetAddress"_s),
            QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        std::fprintf(stderr, "accessible-tree: no accessibility bus: %s\n",
            qPrintable(reply.errorMessage()));
        return std::nullopt;
    }
    return reply.arguments().front().toString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool pidOk = arguments.size() == 2;
    const qint64 pid = pidOk ? 0 : arguments.value(2).toLongLong(&pidOk);
    if (arguments.size() > 3 || !pidOk) {
        std::fputs("usage: accessible-tree SESSION_BUS_ADDRESS [PID]\n", stderr);
        return 2;
    }
    const std::optional<QString> address = accessibilityBusAddress(arguments[1]);
    if (!address)
        return 1;
    if (arguments.size() == 2) {
        std::printf("%s\n", qPrintable(*address));
        return 0;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(*address, u"accessibility"_s);
    if (!bus.isConnected()) {
        std::fprintf(stderr, "accessible-tree: cannot connect to %s: %s\n", qPrintable(*address),
            qPrintable(bus.lastError().message()));
        return 1;
    }
    TreeReader reader(bus);
    const std::optional<QString> service = reader.serviceOf(pid);
    if (!service) {
        std::fprintf(stderr, "accessible-tree: no program with PID %lld on the bus\n",
            static_cast<long long>(pid));
        return 1;
    }
    if (!reader.print({*service, RootPath}, 0)) {
        std::fputs("accessible-tree: the tree is too deep or too large\n", stderr);
        return 1;
    }
    return 0;
}
