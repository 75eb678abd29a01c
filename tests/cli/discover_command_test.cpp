// telequill-send --discover around a scripted search: the port it asks
// for, the lines it prints, its exit codes and refusals.

#include "discover_command.h"
#include "settings_file.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// Ends each search with the TVs it was given.
struct ScriptedSearch {
    // Returned from every call; port and timeoutMs hold the last request and stay empty until a
    // search runs.
    std::vector<SearchHit> result;
    std::optional<std::uint16_t> port;
    std::optional<int> timeoutMs;

    std::vector<SearchHit> operator()(std::uint16_t searchedPort, std::chrono::milliseconds limit)
    {
        port = searchedPort;
        timeoutMs = static_cast<int>(limit.count());
        return result;
    }
};

Ipv4 address(const char *text)
{
    // value() throws when the text does not parse, so a mistyped test address fails loudly.
    return parseIpv4(text).value();
}

class DiscoverCommandTest : public ::testing::Test {
protected:
    // Defaults to the fixture's settings file; printed lines and error lines are collected apart.
    int run(SendOptions options = {})
    {
        if (!options.settingsPath)
            options.settingsPath = path;
        // std::ref makes the command call this fixture's search, so the recorded port and limit
        // can be read afterwards.
        return runDiscoverCommand(
            options, std::ref(search), [this](const std::string &line) { lines.push_back(line); },
            [this](const std::string &line) { errors.push_back(line); });
    }

    void writePort(const std::string &port)
    {
        SettingsFile(path).writeString("Samsung_TV", "RemotePort", port);
    }

    TempFolder dir;
    // Initialized from dir, which is declared above it and so is built first.
    std::string path = dir.filePath("Telequill.ini");
    ScriptedSearch search;
    Lines lines;
    Lines errors;
};

TEST_F(DiscoverCommandTest, EachTvIsOneLineOfTabSeparatedFields)
{
    writePort("55000"s);
    search.result = {
        {address("192.168.1.9"), {"[TV] Living Room", "UE40D5500"}}, {address("192.168.1.33"), {}}};
    EXPECT_EQ(run(), ExitCode::TvFound);
    EXPECT_EQ(lines,
        (Lines {"192.168.1.9\t55000\t[TV] Living Room\tUE40D5500"s, "192.168.1.33\t55000\t\t"s}));
    EXPECT_EQ(errors, Lines());
}

// Whatever a search hands over, each line keeps its four fields, in their
// order and direction: no tab, line break, control or format character.
TEST_F(DiscoverCommandTest, NoFieldHoldsAControlOrFormatCharacter)
{
    writePort("55000"s);
    search.result = {
        {address("10.77.0.53"), {"TV\t\u202Eevil.exe\u202C\n", "\u2067\u200B\u00AD\uFEFFM\u0085"}}};
    EXPECT_EQ(run(), ExitCode::TvFound);
    // Traced: the tab inside the name becomes one space, the direction marks and the trailing line
    // break vanish, and the model keeps only M.
    EXPECT_EQ(lines, Lines {"10.77.0.53\t55000\tTV evil.exe\tM"s});
}

TEST_F(DiscoverCommandTest, NoTvIsExitCode1WithAMessage)
{
    writePort("55000"s);
    // An empty result prints nothing to the output and one message to the errors.
    EXPECT_EQ(run(), ExitCode::NoTvFound);
    EXPECT_EQ(lines, Lines());
    EXPECT_EQ(errors, Lines {"No TV found on this network"s});
}

TEST_F(DiscoverCommandTest, ThePortComesFromTheOptionTheSettingsOrTheDefault)
{
    const struct {
        const char *what;
        std::optional<std::string> stored;
        std::optional<std::string> option;
        std::uint16_t searched;
    } cases[] = {
        {"not stored", std::nullopt, std::nullopt, 55000},
        {"stored", "56000"s, std::nullopt, 56000},
        {"a service name", "http"s, std::nullopt, 80},
        {"the option first", "56000"s, "57000"s, 57000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a file holding only the host, so no earlier case's port lingers.
        std::filesystem::remove(path);
        SettingsFile(path).writeString("Samsung_TV", "RemoteHost", "tv");
        if (c.stored)
            writePort(*c.stored);
        SendOptions options;
        options.overrides.port = c.option;
        run(options);
        EXPECT_EQ(search.port, c.searched);
    }
}

TEST_F(DiscoverCommandTest, TheTimeoutIsTheSearchsLimit)
{
    writePort("55000"s);
    SendOptions options;
    options.overrides.connectTimeoutMs = 1500;
    run(options);
    // The option's timeout is passed on as the search's limit.
    EXPECT_EQ(search.timeoutMs, 1500);
    // Without the option, 0 is passed, leaving the limit to the search itself.
    run();
    EXPECT_EQ(search.timeoutMs, 0); // the search's own
}

// Each problem is a usage error with exactly one message, and the search is never called.
TEST_F(DiscoverCommandTest, SettingsThatCannotBeUsedStopBeforeTheSearch)
{
    const struct {
        const char *what;
        std::function<void()> prepare;
        std::string error;
    } cases[] = {
        {"missing named file", [] {}, "no settings file "s + path},
        {"bad port", [this] { writePort("tv-port"s); },
            "RemotePort 'tv-port' in "s + path
                + " is neither a service name nor a number from 0 to 65535"s},
        {"a control character in the port, written out", [this] { writePort("55\u001B[2J000"s); },
            "RemotePort '55\\x1B[2J000' in "s + path
                + " is neither a service name nor a number from 0 to 65535"s},
        {"port 0", [this] { writePort("0"s); },
            "no TV listens on port 0: give a port from 1 to 65535"s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file gives the first case no file at all; clearing errors and the recorded
        // port keeps each case separate.
        std::filesystem::remove(path);
        errors.clear();
        search.port.reset();
        c.prepare();
        EXPECT_EQ(run(), ExitCode::UsageError);
        EXPECT_EQ(errors, Lines {c.error});
        EXPECT_FALSE(search.port);
    }
}

} // namespace
