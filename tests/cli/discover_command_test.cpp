// telequill-send --discover around a scripted search: the port it asks
// for, the lines it prints, its exit codes and refusals.

#include "discover_command.h"
#include "settings_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Ends each search with the TVs it was given.
struct ScriptedSearch {
    std::vector<SearchHit> result;
    std::optional<quint16> port;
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
    return parseIpv4(text).value();
}

class DiscoverCommandTest : public ::testing::Test {
protected:
    int run(SendOptions options = {})
    {
        if (!options.settingsPath)
            options.settingsPath = path;
        return runDiscoverCommand(
            options, std::ref(search), [this](const QString &line) { lines << line; },
            [this](const QString &line) { errors << line; });
    }

    void writePort(const QString &port)
    {
        SettingsFile(path).writeString(u"Samsung_TV"_s, u"RemotePort"_s, port);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(u"Telequill.ini"_s);
    ScriptedSearch search;
    QStringList lines;
    QStringList errors;
};

TEST_F(DiscoverCommandTest, EachTvIsOneLineOfTabSeparatedFields)
{
    writePort(u"55000"_s);
    search.result = {
        {address("192.168.1.9"), {"[TV] Living Room", "UE40D5500"}}, {address("192.168.1.33"), {}}};
    EXPECT_EQ(run(), ExitCode::TvFound);
    EXPECT_EQ(lines,
        (QStringList {
            u"192.168.1.9\t55000\t[TV] Living Room\tUE40D5500"_s, u"192.168.1.33\t55000\t\t"_s}));
    EXPECT_EQ(errors, QStringList());
}

// Whatever a search hands over, each line keeps its four fields, in their
// order and direction: no tab, line break, control or format character.
TEST_F(DiscoverCommandTest, NoFieldHoldsAControlOrFormatCharacter)
{
    writePort(u"55000"_s);
    search.result = {
        {address("10.77.0.53"), {"TV\t\u202Eevil.exe\u202C\n", "\u2067\u200B\u00AD\uFEFFM\u0085"}}};
    EXPECT_EQ(run(), ExitCode::TvFound);
    EXPECT_EQ(lines, QStringList {u"10.77.0.53\t55000\tTV evil.exe\tM"_s});
}

TEST_F(DiscoverCommandTest, NoTvIsExitCode1WithAMessage)
{
    writePort(u"55000"_s);
    EXPECT_EQ(run(), ExitCode::NoTvFound);
    EXPECT_EQ(lines, QStringList());
    EXPECT_EQ(errors, QStringList {u"No TV found on this network"_s});
}

TEST_F(DiscoverCommandTest, ThePortComesFromTheOptionTheSettingsOrTheDefault)
{
    const struct {
        const char *what;
        std::optional<QString> stored;
        std::optional<QString> option;
        quint16 searched;
    } cases[] = {
        {"not stored", std::nullopt, std::nullopt, 55000},
        {"stored", u"56000"_s, std::nullopt, 56000},
        {"a service name", u"http"_s, std::nullopt, 80},
        {"the option first", u"56000"_s, u"57000"_s, 57000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        SettingsFile(path).writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s);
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
    writePort(u"55000"_s);
    SendOptions options;
    options.overrides.connectTimeoutMs = 1500;
    run(options);
    EXPECT_EQ(search.timeoutMs, 1500);
    run();
    EXPECT_EQ(search.timeoutMs, 0); // the search's own
}

TEST_F(DiscoverCommandTest, SettingsThatCannotBeUsedStopBeforeTheSearch)
{
    const struct {
        const char *what;
        std::function<void()> prepare;
        QString error;
    } cases[] = {
        {"missing named file", [] {}, u"no settings file "_s + path},
        {"bad port", [this] { writePort(u"tv-port"_s); },
            u"RemotePort 'tv-port' in "_s + path
                + u" is neither a service name nor a number from 0 to 65535"_s},
        {"a control character in the port, written out", [this] { writePort(u"55\u001B[2J000"_s); },
            u"RemotePort '55\\x1B[2J000' in "_s + path
                + u" is neither a service name nor a number from 0 to 65535"_s},
        {"port 0", [this] { writePort(u"0"_s); },
            u"no TV listens on port 0: give a port from 1 to 65535"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        errors.clear();
        search.port.reset();
        c.prepare();
        EXPECT_EQ(run(), ExitCode::UsageError);
        EXPECT_EQ(errors, QStringList {c.error});
        EXPECT_FALSE(search.port);
    }
}

} // namespace
