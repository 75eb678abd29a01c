// What the sender reads from the settings file for every packet.

#include "packet_sender.h"
#include "sender_fakes.h"
#include "settings_file.h"
#include "settings_target.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SettingsTargetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void write(const QString &section, const QString &key, const QString &value)
    {
        settings.writeString(section, key, value);
    }

    QTemporaryDir m_dir;
    SettingsFile settings {m_dir.filePath(u"Telequill.ini"_s)};
};

TEST_F(SettingsTargetTest, MissingKeysGiveTheDefaults)
{
    SettingsTargetSource targets(settings);
    RecordingView view;
    FakeClient client; // records only: the default address is never contacted
    FakeTimer timer;
    PacketSender sender(client, timer, targets, view);
    sender.sendPacket("x");
    EXPECT_EQ(client.attempts, QStringList {u"192.168.1.33:55000"_s});
    EXPECT_EQ(timer.startedMs, 3000);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_TRUE(identity.pcAddress.isEmpty());
    EXPECT_TRUE(identity.macAddress.isEmpty());
}

TEST_F(SettingsTargetTest, PresentEmptyKeysStandAndABadTimeoutMeansTheDefault)
{
    write(u"samsung_tv"_s, u"remotehost"_s, u""_s); // other letter case, as typed by hand
    write(u"samsung_tv"_s, u"remoteport"_s, u""_s);
    write(u"samsung_tv"_s, u"connecttimeout"_s, u"fast"_s);
    const SendTarget target = SettingsTargetSource(settings).currentTarget();
    EXPECT_EQ(target.host, QString());
    EXPECT_EQ(target.port, QString());
    EXPECT_EQ(target.connectTimeoutMs, 3000);
}

TEST_F(SettingsTargetTest, OverridesTakeThePlaceOfTheFile)
{
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.1"_s);
    write(u"Samsung_TV"_s, u"ConnectTimeout"_s, u"700"_s);
    SettingsTargetSource portOnly(settings, {{}, u"http"_s, {}});
    EXPECT_EQ(portOnly.currentTarget().host, u"10.0.0.1"_s);
    EXPECT_EQ(portOnly.currentTarget().port, u"http"_s);
    EXPECT_EQ(portOnly.currentTarget().connectTimeoutMs, 700);

    SettingsTargetSource all(settings, {u"tv.lan"_s, u"1"_s, 250});
    EXPECT_EQ(all.currentTarget().host, u"tv.lan"_s);
    EXPECT_EQ(all.currentTarget().connectTimeoutMs, 250);
}

TEST_F(SettingsTargetTest, AnEditBetweenTwoSendsTakesEffectAtTheNext)
{
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.1"_s);
    write(u"Samsung_TV"_s, u"RemotePort"_s, u"55000"_s);
    SettingsTargetSource targets(settings);
    RecordingView view;
    FakeClient client;
    FakeTimer timer;
    PacketSender sender(client, timer, targets, view);

    sender.sendPacket("first");
    client.succeed();
    EXPECT_EQ(timer.startedMs, 3000);
    write(u"Samsung_TV"_s, u"RemoteHost"_s, u"10.0.0.2"_s);
    write(u"Samsung_TV"_s, u"RemotePort"_s, u"55001"_s);
    write(u"Samsung_TV"_s, u"ConnectTimeout"_s, u"800"_s);
    sender.sendPacket("second");

    EXPECT_EQ(client.attempts, (QStringList {u"10.0.0.1:55000"_s, u"10.0.0.2:55001"_s}));
    EXPECT_EQ(timer.startedMs, 800);
}

TEST_F(SettingsTargetTest, TheIdentityIsSentAsStored)
{
    write(u"Remote_PC"_s, u"RemoteHost"_s, u"192.168.1.34"_s);
    write(u"Remote_PC"_s, u"RemoteMac"_s, u"not even a MAC"_s);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_EQ(identity.pcAddress, "192.168.1.34");
    EXPECT_EQ(identity.macAddress, "not even a MAC");
}

} // namespace
