// What telequill-send refuses before it sends anything: settings it cannot
// use. Every case ends before a connection is tried.

#include "send_command.h"
#include "settings_file.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

class SendCommandTest : public ::testing::Test {
protected:
    int run(const std::string &settingsPath, TargetOverrides overrides = {})
    {
        SendOptions options;
        options.items = {{SendItem::Kind::Key, "KEY_MUTE"}};
        options.settingsPath = settingsPath;
        options.overrides = std::move(overrides);
        return runSendCommand(options, [this](const std::string &line) { errors.push_back(line); });
    }

    void writeFile(std::string_view bytes) { writeFileBytes(path, bytes); }

    TempFolder dir;
    std::string path = dir.filePath("Telequill.ini");
    Lines errors;
};

TEST_F(SendCommandTest, ANamedSettingsFileMustExist)
{
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, Lines {"no settings file "s + path});
}

TEST_F(SendCommandTest, AnUnreadableSettingsFileIsNamedWithItsReason)
{
    ASSERT_TRUE(std::filesystem::create_directory(path)); // a folder by that name
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, Lines {"Unable to read "s + path + ": not a regular file"s});
    errors.clear();
    ASSERT_TRUE(std::filesystem::remove(path));
    writeFile("\xFF\xFE[\0"s);
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, Lines {"Unable to read "s + path + ": UTF-16 text; save it as UTF-8"s});
}

// Without a TV address of its own, a file would send to the built-in one,
// a TV nobody chose.
TEST_F(SendCommandTest, ASettingsFileWithoutTheTvHostSendsNothing)
{
    const std::string refused = "no TV address: RemoteHost is missing in "s + path
        + "; use --host or run telequill once"s;
    const struct {
        const char *name;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"only the port", "[Samsung_TV]\nRemotePort=55000\n"},
        {"the key in another section", "[Remote_PC]\nRemoteHost=10.0.0.5\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        writeFile(c.file);
        EXPECT_EQ(run(path), ExitCode::UsageError);
        EXPECT_EQ(errors, Lines {refused});
    }
    // --host names it: the run goes on to the next check (a bad port here,
    // so that nothing connects).
    errors.clear();
    writeFile("[Samsung_TV]\nRemotePort=tv-port\n");
    EXPECT_EQ(run(path, {"127.0.0.1"s, {}, {}}), ExitCode::UsageError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].starts_with("RemotePort 'tv-port'")) << errors[0];
}

TEST_F(SendCommandTest, AnIdentityTooLongToSendIsRefused)
{
    SettingsFile(path).writeStrings({{"Samsung_TV", "RemoteHost", "127.0.0.1"},
        {"Remote_PC", "RemoteMac", std::string(200, '0')}});
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, Lines {"the PC address and MAC in "s + path + " are too long to send"s});
}

TEST_F(SendCommandTest, ABadPortInTheSettingsIsRefusedBeforeAnySend)
{
    const struct {
        std::string port;
        std::string error;
    } cases[] = {
        {"tv-port"s,
            "RemotePort 'tv-port' in "s + path
                + " is neither a service name nor a number from 0 to 65535"s},
        // As --discover says it, and the options dialog: no TV listens there.
        {"0"s, "no TV listens on port 0: give a port from 1 to 65535"s},
        {""s, "no TV listens on port 0: give a port from 1 to 65535"s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        errors.clear();
        SettingsFile(path).writeStrings(
            {{"Samsung_TV", "RemoteHost", "127.0.0.1"}, {"Samsung_TV", "RemotePort", c.port}});
        EXPECT_EQ(run(path), ExitCode::UsageError);
        EXPECT_EQ(errors, Lines {c.error});
    }
}

// A --raw key or a text is named in the run's error lines; the terminal
// must show its control characters, not act on them.
TEST(SendItemLabel, NamesKeysAndTextsAsAPersonReadsThem)
{
    const struct {
        SendItem item;
        std::string label;
    } cases[] = {
        {{SendItem::Kind::Key, "KEY_MUTE"}, "KEY_MUTE"},
        {{SendItem::Kind::Key, "KEY_\x1b[2J"}, "KEY_\\x1B[2J"},
        {{SendItem::Kind::Text, "Hello"}, "text \"Hello\""},
        {{SendItem::Kind::Text, "a\nb\x1b]0;x\a"}, "text \"a\\x0Ab\\x1B]0;x\\x07\""},
        {{SendItem::Kind::Text, "\xC2\x85"}, "text \"\\x85\""}, // C1 NEL, as UTF-8
        {{SendItem::Kind::Text, "caf\xE9"}, "text \"caf\uFFFD\""}, // Latin-1: no UTF-8
    };
    for (const auto &c : cases)
        EXPECT_EQ(sendItemLabel(c.item), c.label) << c.item.value;
}

} // namespace
