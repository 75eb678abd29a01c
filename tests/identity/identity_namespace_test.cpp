// Runs the real identity queries on made-up machines: identity_probe starts in
// fresh UTS, mount and network namespaces with a chosen host name, a private
// hosts file and chosen interfaces. The new network namespace has no route
// out, so no lookup can leave it. The namespaces end with the probe.
#include "host_info.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int StartTimeoutMs = 10'000;
constexpr int RunTimeoutMs = 60'000;
constexpr int SetupFailedCode = 90; // the namespace could not be set up

// $1 host name, $2 hosts file, $3 resolver file, $4 probe, $5 name service
// switch file; interface lines follow. Exit code 90 is SetupFailedCode.
// "ether" makes a dummy interface where the kernel has them, else a tap
// device (both take a chosen MAC); "nohw" makes a tun device, which has no
// hardware address.
const QString ScriptHead = uR"(
ether() { { ip link add "$1" type dummy 2>/dev/null || ip tuntap add dev "$1" mode tap; } &&
          ip link set "$1" address "$2"; }
nohw() { ip tuntap add dev "$1" mode tun; }
hostname "$1" || exit 90
mount --bind "$2" /etc/hosts || exit 90
if [ -e /etc/resolv.conf ]; then mount --bind "$3" /etc/resolv.conf || exit 90; fi
if [ -e /etc/nsswitch.conf ]; then mount --bind "$5" /etc/nsswitch.conf || exit 90; fi
for dir in /run/nscd /var/run/nscd /run/systemd/resolve; do
  if [ -d "$dir" ]; then mount -t tmpfs -o size=16k tq-hidden "$dir" || exit 90; fi
done
)"_s;

// Host names from the files and DNS only: a module that asks a daemon (nscd,
// systemd-resolved, myhostname, mdns) would answer from outside the test's
// network namespace, or send the query off this machine.
const QByteArray NameServiceSwitch = "passwd: files\ngroup: files\nhosts: files dns\n"
                                     "services: files\nprotocols: files\n";

QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s});
}

struct MachineCase {
    std::string what;
    QString hostName;
    QByteArray hostsFile;
    QStringList interfaces; // after lo, in this order: "ether NAME MAC" or "nohw NAME"
    QString ok;
    QString host;
    QString ipv4;
    QString reason;
    QString mac;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const MachineCase &c, std::ostream *out)
{
    *out << c.what;
}

class IdentityInNamespaces : public ::testing::TestWithParam<MachineCase> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "making namespaces needs root";
        for (const QString &tool : {u"unshare"_s, u"ip"_s, u"hostname"_s, u"mount"_s}) {
            if (findTool(tool).isEmpty())
                GTEST_SKIP() << tool.toStdString() << " is missing";
        }
        ASSERT_TRUE(m_dir.isValid());
    }

    // The probe's own process tree holds the namespaces: ending it ends them.
    void TearDown() override
    {
        if (m_probe.state() != QProcess::NotRunning) {
            m_probe.kill();
            m_probe.waitForFinished(StartTimeoutMs);
        }
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Runs the probe on the machine; its "key=value" lines, or nothing when the
    // run failed (the test has then failed or been skipped).
    QMap<QString, QString> runProbe(const MachineCase &machine)
    {
        const QString hosts = writeFile(u"hosts"_s, machine.hostsFile);
        // No name server: a lookup that falls through to DNS stays on the
        // namespace's own loopback, which is down.
        const QString resolver = writeFile(u"resolv.conf"_s, "options attempts:1 timeout:1\n");
        const QString nameServices = writeFile(u"nsswitch.conf"_s, NameServiceSwitch);
        QString script = ScriptHead;
        for (const QString &line : machine.interfaces)
            script += line + u" || exit 90\n"_s;
        script += u"exec \"$4\"\n"_s;

        m_probe.setProgram(findTool(u"unshare"_s));
        m_probe.setArguments(
            {u"--uts"_s, u"--mount"_s, u"--propagation"_s, u"private"_s, u"--net"_s, u"--fork"_s,
                u"--kill-child"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, machine.hostName, hosts,
                resolver, QString::fromUtf8(IDENTITY_PROBE_PATH), nameServices});
        m_probe.start();
        if (!m_probe.waitForStarted(StartTimeoutMs) || !m_probe.waitForFinished(RunTimeoutMs)) {
            ADD_FAILURE() << "probe did not run in time: " << m_probe.errorString().toStdString();
            return {};
        }
        const QByteArray errors = m_probe.readAllStandardError();
        if (m_probe.exitCode() == SetupFailedCode) {
            m_skipReason = "cannot set up the namespace here: " + errors.toStdString();
            return {};
        }
        EXPECT_EQ(m_probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_probe.exitCode(), 0) << errors.toStdString();

        QMap<QString, QString> values;
        for (const QByteArray &line : m_probe.readAllStandardOutput().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                values.insert(
                    QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        return values;
    }

    std::string m_skipReason;

private:
    QTemporaryDir m_dir;
    QProcess m_probe;
};

TEST_P(IdentityInNamespaces, FindsTheMachinesIdentity)
{
    const MachineCase &machine = GetParam();
    const QMap<QString, QString> found = runProbe(machine);
    if (!m_skipReason.empty())
        GTEST_SKIP() << m_skipReason;
    ASSERT_FALSE(found.isEmpty());

    EXPECT_EQ(found.value(u"ok"_s), machine.ok);
    EXPECT_EQ(found.value(u"host"_s), machine.host);
    EXPECT_EQ(found.value(u"ipv4"_s), machine.ipv4);
    EXPECT_EQ(found.value(u"reason"_s), machine.reason);
    EXPECT_EQ(found.value(u"mac"_s), machine.mac);
}

const QString Untouched = u"(untouched)"_s;
const QString ZeroMac = u"00-00-00-00-00-00"_s;
const QString NoAddress
    = QString::fromUtf8(NoAddressReason.data(), qsizetype(NoAddressReason.size()));
// Linux keeps at most 64 characters of a host name (longer names are covered
// with a stand-in system in host_info_test).
const QString LongestName = QString(64, u'n');

const MachineCase MachineCases[] = {
    // clang-format off
    {"FirstListedAddressAndFirstRealMac", u"tq-hosts"_s,
     "127.0.0.1 localhost\n"
     "192.168.1.34 tq-hosts\n" // only inside the test's network namespace
     "10.0.0.5 tq-hosts\n",    // only inside the test's network namespace
     {u"ether d0 02:1a:2b:3c:4d:5e"_s, u"ether d1 02:11:22:33:44:55"_s},
     u"1"_s, u"tq-hosts"_s,
     u"192.168.1.34"_s, // found inside the test's network namespace
     Untouched, u"02-1A-2B-3C-4D-5E"_s},
    {"LoopbackFirstIsReturnedAndLoopbackMacIsZero", u"tq-loop"_s,
     "127.0.0.1 localhost tq-loop\n"
     "192.168.1.34 tq-loop\n", // only inside the test's network namespace
     {},
     u"1"_s, u"tq-loop"_s, u"127.0.0.1"_s, Untouched, ZeroMac},
    {"LongestNameIsWholeAndZeroMacsAreSkipped", LongestName,
     "10.0.0.5 " + LongestName.toUtf8() + "\n", // only inside the test's network namespace
     {u"nohw t0"_s, u"ether d0 02:aa:bb:cc:dd:0e"_s},
     u"1"_s, LongestName,
     u"10.0.0.5"_s, // found inside the test's network namespace
     Untouched, u"02-AA-BB-CC-DD-0E"_s},
    {"NameWithoutAddressFailsAndAllZeroMacsGiveZero", u"tq-lonely"_s,
     "127.0.0.1 localhost\n",
     {u"nohw t0"_s},
     u"0"_s, u"tq-lonely"_s, QString(), NoAddress, ZeroMac},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Machines, IdentityInNamespaces, ::testing::ValuesIn(MachineCases),
    [](const ::testing::TestParamInfo<MachineCase> &tested) { return tested.param.what; });

} // namespace
