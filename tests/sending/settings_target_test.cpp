// What the sender reads from the settings file for every packet.

#include "send_machine.h"
#include "send_script.h"
#include "settings_file.h"
#include "settings_fixture.h"
#include "settings_target.h"
#include "target_plan.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace std::string_literals;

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
    std::string send()
    {
        machine.sendPacket("x", script.now);
        script.drain();
        script.succeed();
        const AttemptTarget target = script.last<SendReport::Target>()->target;
        return target.host + ':' + target.port + '/'
            + std::to_string(target.connectTimeout.count());
    }

    SendMachine machine;
    SendScript script {machine};
};

class SettingsTargetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }

    void write(const std::string &section, const std::string &key, const std::string &value)
    {
        settings.writeString(section, key, value);
    }
    const std::string &path() const { return settings.path(); }

    TempFolder m_dir;
    SettingsFile settings {m_dir.filePath("Telequill.ini")};
};

TEST_F(SettingsTargetTest, MissingKeysGiveTheDefaults)
{
    SettingsTargetSource targets(settings);
    EXPECT_EQ(TargetedMachine(targets).send(), "192.168.1.33:55000/3000"s);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_TRUE(identity.pcAddress.empty());
    EXPECT_TRUE(identity.macAddress.empty());
}

TEST_F(SettingsTargetTest, PresentEmptyKeysStandAndABadTimeoutMeansTheDefault)
{
    write("samsung_tv"s, "remotehost"s, ""s); // other letter case, as typed by hand
    write("samsung_tv"s, "remoteport"s, ""s);
    write("samsung_tv"s, "connecttimeout"s, "fast"s);
    const SendTarget target = SettingsTargetSource(settings).currentTarget();
    EXPECT_EQ(target.host, "");
    EXPECT_EQ(target.port, "");
    EXPECT_EQ(target.connectTimeoutMs, 3000);
}

TEST_F(SettingsTargetTest, OverridesTakeThePlaceOfTheFile)
{
    write("Samsung_TV"s, "RemoteHost"s, "10.0.0.1"s);
    write("Samsung_TV"s, "ConnectTimeout"s, "700"s);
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
    write("Samsung_TV"s, "RemoteHost"s, "10.0.0.1"s);
    write("Samsung_TV"s, "RemotePort"s, "55000"s);
    SettingsTargetSource targets(settings);
    TargetedMachine sender(targets);

    EXPECT_EQ(sender.send(), "10.0.0.1:55000/3000"s);
    write("Samsung_TV"s, "RemoteHost"s, "10.0.0.2"s);
    write("Samsung_TV"s, "RemotePort"s, "55001"s);
    write("Samsung_TV"s, "ConnectTimeout"s, "800"s);
    EXPECT_EQ(sender.send(), "10.0.0.2:55001/800"s);
}

TEST_F(SettingsTargetTest, TheIdentityIsSentAsStored)
{
    write("Remote_PC"s, "RemoteHost"s, "192.168.1.34"s);
    write("Remote_PC"s, "RemoteMac"s, "not even a MAC"s);
    const PcIdentity identity = readPcIdentity(settings);
    EXPECT_EQ(identity.pcAddress, "192.168.1.34");
    EXPECT_EQ(identity.macAddress, "not even a MAC");
}

// --- the values last read stand in for a read without a TV host ---------------

class KeptTargetTest : public SettingsTargetTest {
protected:
    // A new file in the old one's place, as an editor that saves anew does.
    void writeBytes(std::string_view bytes)
    {
        std::filesystem::remove(path());
        writeFileBytes(path(), bytes);
    }

    std::string unableToRead(const std::string &reason) const
    {
        return "Unable to read " + path() + ": " + reason;
    }

    static std::string describe(const SendTarget &target)
    {
        return target.host + ':' + target.port + '/' + std::to_string(target.connectTimeoutMs);
    }

    static constexpr char Stored[] = "[Samsung_TV]\nRemoteHost=10.0.0.1\nRemotePort=1234\n"
                                     "ConnectTimeout=700\n";
};

TEST_F(KeptTargetTest, AReadWithoutHostKeepsTheValuesLastRead)
{
    const struct {
        const char *name;
        std::function<void()> change;
        std::string reason;
    } cases[] = {
        {"file removed", [this] { std::filesystem::remove(path()); }, "No such file or directory"s},
        {"file emptied", [this] { writeBytes(""); }, "RemoteHost is missing in [Samsung_TV]"s},
        {"the key removed, the port changed",
            [this] { writeBytes("[Samsung_TV]\nRemotePort=1\n"); },
            "RemoteHost is missing in [Samsung_TV]"s},
        {"saved as UTF-16", [this] { writeBytes("\xFF\xFE["); }, "UTF-16 text; save it as UTF-8"s},
        {"a folder in its place",
            [this] {
                std::filesystem::remove(path());
                ASSERT_TRUE(std::filesystem::create_directory(path()));
            },
            "not a regular file"s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path()); // the folder of the last case
        writeBytes(Stored);
        SettingsTargetSource targets(settings);
        EXPECT_EQ(describe(targets.currentTarget()), "10.0.0.1:1234/700"s);
        EXPECT_FALSE(targets.keptTarget());

        c.change();
        EXPECT_EQ(describe(targets.currentTarget()), "10.0.0.1:1234/700"s);
        ASSERT_TRUE(targets.keptTarget());
        EXPECT_EQ(targets.keptTarget()->problem, unableToRead(c.reason));
        EXPECT_EQ(describe(targets.keptTarget()->target), "10.0.0.1:1234/700"s);

        // A host again: it is used, and nothing is kept any more.
        std::filesystem::remove(path()); // the folder of the last case
        writeBytes("[Samsung_TV]\nRemoteHost=10.0.0.2\n");
        EXPECT_EQ(describe(targets.currentTarget()), "10.0.0.2:55000/3000"s);
        EXPECT_FALSE(targets.keptTarget());
    }
}

// The host read when the run began counts: the file gone before the first
// send must not send it to the built-in address.
TEST_F(KeptTargetTest, TheHostReadAtTheStartCountsAndOnlyANeverReadHostGivesTheDefault)
{
    writeBytes(Stored);
    SettingsTargetSource started(settings);
    std::filesystem::remove(path());
    EXPECT_EQ(TargetedMachine(started).send(), "10.0.0.1:1234/700"s);

    // Nothing read in this run (a first run, or one cancelled): the defaults,
    // with whatever the file does say.
    writeBytes("[Samsung_TV]\nRemotePort=1\n");
    SettingsTargetSource never(settings);
    EXPECT_EQ(describe(never.currentTarget()), "192.168.1.33:1/3000"s);
    EXPECT_FALSE(never.keptTarget());
}

TEST_F(KeptTargetTest, OverridesStillApplyToTheKeptValues)
{
    writeBytes(Stored);
    SettingsTargetSource targets(settings, {{}, "4321", {}});
    std::filesystem::remove(path());
    EXPECT_EQ(describe(targets.currentTarget()), "10.0.0.1:4321/700"s);
    ASSERT_TRUE(targets.keptTarget());
    EXPECT_EQ(describe(targets.keptTarget()->target), "10.0.0.1:4321/700"s);
}

} // namespace
