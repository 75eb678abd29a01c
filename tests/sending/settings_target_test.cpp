// What the sender reads from the settings file for every packet.

#include "send_machine.h"
#include "send_script.h"
#include "settings_file.h"
#include "settings_target.h"
#include "target_plan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A sending machine that reads each packet's target from `targets`, as the
// programs wire it; no address is ever contacted.
struct TargetedMachine {
    explicit TargetedMachine(const SendTargetSource &targets)
        : machine([&targets] { return attemptTarget(targets.currentTarget()); })
    {
    }
    // Sends a packet to the end and says where its attempt went, as
    // "host:port/timeout".
    QString send()
    {
        machine.sendPacket("x", script.now);
        script.drain();
        script.succeed();
        const AttemptTarget target = script.last<SendReport::Target>()->target;
        return QString::fromStdString(
            target.host + ':' + target.port + '/' + std::to_string(target.connectTimeout.count()));
    }

    SendMachine machine;
    SendScript script {machine};
};

class SettingsTargetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void write(const QString &section, const QString &key, const QString &value)
    {
        settings.writeString(section.toStdString(), key.toStdString(), value.toStdString());
    }
    QString path() const { return QString::fromStdString(settings.path()); }

    QTemporaryDir m_dir;
    SettingsFile settings {m_dir.filePath(u"Telequill.ini"_s).toStdString()};
};

TEST_F(SettingsTargetTest, MissingKeysGiveTheDefaults)
{
    SettingsTargetSource targets(settings);
    EXPECT_EQ(TargetedMachine(targets).send(), u"192.168.1.33:55000/3000"_s);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_TRUE(identity.pcAddress.empty());
    EXPECT_TRUE(identity.macAddress.empty());
}

TEST_F(SettingsTargetTest, PresentEmptyKeysStandAndABadTimeoutMeansTheDefault)
{
    write(u"samsung_tv"_s, u"remotehost"_s, u""_s); // other letter case, as typed by hand
    write(u"samsung_tv"_s, u"remoteport"_s, u""_s);
    write(u"samsung_tv"_s, u"connecttimeout"_s, u"fast"_s);
    const SendTarget target = SettingsTargetSource(settings).currentTarget();
    EXPECT_EQ(target.host, "");
    EXPECT_EQ(target.port, "");
    EXPECT_EQ(target.connectTimeoutMs, 3000);
}

TEST_F(SettingsTargetTest, OverridesTakeThePlaceOfTheFile)
{
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.1"_s);
    write(u"Samsung_TV"_s, u"ConnectTimeout"_s, u"700"_s);
    SettingsTargetSource portOnly(settings, {{}, "http", {}});
    EXPECT_EQ(portOnly.currentTarget().host, "10.0.0.1");
    EXPECT_EQ(portOnly.currentTarget().port, "http");
    EXPECT_EQ(portOnly.currentTarget().connectTimeoutMs, 700);

    SettingsTargetSource all(settings, {"tv.lan", "1", 250});
    EXPECT_EQ(all.currentTarget().host, "tv.lan");
    EXPECT_EQ(all.currentTarget().connectTimeoutMs, 250);
}

TEST_F(SettingsTargetTest, AnEditBetweenTwoSendsTakesEffectAtTheNext)
{
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.1"_s);
    write(u"Samsung_TV"_s, u"RemotePort"_s, u"55000"_s);
    SettingsTargetSource targets(settings);
    TargetedMachine sender(targets);

    EXPECT_EQ(sender.send(), u"10.0.0.1:55000/3000"_s);
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.2"_s);
    write(u"Samsung_TV"_s, u"RemotePort"_s, u"55001"_s);
    write(u"Samsung_TV"_s, u"ConnectTimeout"_s, u"800"_s);
    EXPECT_EQ(sender.send(), u"10.0.0.2:55001/800"_s);
}

TEST_F(SettingsTargetTest, TheIdentityIsSentAsStored)
{
    write(u"Remote_PC"_s, u"RemoteHost"_s, u"192.168.1.34"_s);
    write(u"Remote_PC"_s, u"RemoteMac"_s, u"not even a MAC"_s);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_EQ(identity.pcAddress, "192.168.1.34");
    EXPECT_EQ(identity.macAddress, "not even a MAC");
}

// --- the values last read stand in for a read without a TV host ---------------

class KeptTargetTest : public SettingsTargetTest {
protected:
    void writeBytes(const QByteArray &bytes)
    {
        QFile::remove(path());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QString unableToRead(const QString &reason) const
    {
        return u"Unable to read "_s + path() + u": "_s + reason;
    }

    static QString describe(const SendTarget &target)
    {
        return QString::fromStdString(target.host + ':' + target.port + '/')
            + QString::number(target.connectTimeoutMs);
    }

    static constexpr char Stored[] = "[Samsung_TV]\nRemoteHost=10.0.0.1\nRemotePort=1234\n"
                                     "ConnectTimeout=700\n";
};

TEST_F(KeptTargetTest, AReadWithoutHostKeepsTheValuesLastRead)
{
    const struct {
        const char *name;
        std::function<void()> change;
        QString reason;
    } cases[] = {
        {"file removed", [this] { QFile::remove(path()); }, u"No such file or directory"_s},
        {"file emptied", [this] { writeBytes(""); }, u"RemoteHost is missing in [Samsung_TV]"_s},
        {"the key removed, the port changed",
            [this] { writeBytes("[Samsung_TV]\nRemotePort=1\n"); },
            u"RemoteHost is missing in [Samsung_TV]"_s},
        {"saved as UTF-16", [this] { writeBytes("\xFF\xFE["); },
            u"UTF-16 text; save it as UTF-8"_s},
        {"a folder in its place",
            [this] {
                QFile::remove(path());
                ASSERT_TRUE(QDir().mkdir(path()));
            },
            u"not a regular file"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().rmdir(path());
        writeBytes(Stored);
        SettingsTargetSource targets(settings);
        EXPECT_EQ(describe(targets.currentTarget()), u"10.0.0.1:1234/700"_s);
        EXPECT_FALSE(targets.keptTarget());

        c.change();
        EXPECT_EQ(describe(targets.currentTarget()), u"10.0.0.1:1234/700"_s);
        ASSERT_TRUE(targets.keptTarget());
        EXPECT_EQ(QString::fromStdString(targets.keptTarget()->problem), unableToRead(c.reason));
        EXPECT_EQ(describe(targets.keptTarget()->target), u"10.0.0.1:1234/700"_s);

        // A host again: it is used, and nothing is kept any more.
        QDir().rmdir(path());
        writeBytes("[Samsung_TV]\nRemoteHost=10.0.0.2\n");
        EXPECT_EQ(describe(targets.currentTarget()), u"10.0.0.2:55000/3000"_s);
        EXPECT_FALSE(targets.keptTarget());
    }
}

// The host read when the run began counts: the file gone before the first
// send must not send it to the built-in address.
TEST_F(KeptTargetTest, TheHostReadAtTheStartCountsAndOnlyANeverReadHostGivesTheDefault)
{
    writeBytes(Stored);
    SettingsTargetSource started(settings);
    QFile::remove(path());
    EXPECT_EQ(TargetedMachine(started).send(), u"10.0.0.1:1234/700"_s);

    // Nothing read in this run (a first run, or one cancelled): the defaults,
    // with whatever the file does say.
    writeBytes("[Samsung_TV]\nRemotePort=1\n");
    SettingsTargetSource never(settings);
    EXPECT_EQ(describe(never.currentTarget()), u"192.168.1.33:1/3000"_s);
    EXPECT_FALSE(never.keptTarget());
}

TEST_F(KeptTargetTest, OverridesStillApplyToTheKeptValues)
{
    writeBytes(Stored);
    SettingsTargetSource targets(settings, {{}, "4321", {}});
    QFile::remove(path());
    EXPECT_EQ(describe(targets.currentTarget()), u"10.0.0.1:4321/700"_s);
    ASSERT_TRUE(targets.keptTarget());
    EXPECT_EQ(describe(targets.keptTarget()->target), u"10.0.0.1:4321/700"_s);
}

} // namespace
