// What telequill-send refuses before it sends anything: settings it cannot
// use. Every case ends before a connection is tried.

#include "send_command.h"
#include "settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SendCommandTest : public ::testing::Test {
protected:
    int run(const QString &settingsPath, TargetOverrides overrides = {})
    {
        SendOptions options;
        options.items = {{SendItem::Kind::Key, "KEY_MUTE"}};
        options.settingsPath = settingsPath;
        options.overrides = std::move(overrides);
        return runSendCommand(
            options, [this](const std::string &line) { errors << QString::fromStdString(line); });
    }

    void writeFile(const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    QString path = dir.filePath(u"Telequill.ini"_s);
    QStringList errors;
};

TEST_F(SendCommandTest, ANamedSettingsFileMustExist)
{
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, QStringList {u"no settings file "_s + path});
}

TEST_F(SendCommandTest, AnUnreadableSettingsFileIsNamedWithItsReason)
{
    ASSERT_TRUE(QDir().mkdir(path)); // a folder by that name
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(errors, QStringList {u"Unable to read "_s + path + u": not a regular file"_s});
    errors.clear();
    ASSERT_TRUE(QDir().rmdir(path));
    writeFile("\xFF\xFE[\0");
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(
        errors, QStringList {u"Unable to read "_s + path + u": UTF-16 text; save it as UTF-8"_s});
}

// Without a TV address of its own, a file would send to the built-in one,
// a TV nobody chose.
TEST_F(SendCommandTest, ASettingsFileWithoutTheTvHostSendsNothing)
{
    const QString refused = u"no TV address: RemoteHost is missing in "_s + path
        + u"; use --host or run telequill once"_s;
    const struct {
        const char *name;
        QByteArray file;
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
        EXPECT_EQ(errors, QStringList {refused});
    }
    // --host names it: the run goes on to the next check (a bad port here,
    // so that nothing connects).
    errors.clear();
    writeFile("[Samsung_TV]\nRemotePort=tv-port\n");
    EXPECT_EQ(run(path, {u"127.0.0.1"_s, {}, {}}), ExitCode::UsageError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"RemotePort 'tv-port'"_s)) << errors[0].toStdString();
}

TEST_F(SendCommandTest, AnIdentityTooLongToSendIsRefused)
{
    SettingsFile(path).writeStrings({{u"Samsung_TV"_s, u"RemoteHost"_s, u"127.0.0.1"_s},
        {u"Remote_PC"_s, u"RemoteMac"_s, QString(200, u'0')}});
    EXPECT_EQ(run(path), ExitCode::UsageError);
    EXPECT_EQ(
        errors, QStringList {u"the PC address and MAC in "_s + path + u" are too long to send"_s});
}

TEST_F(SendCommandTest, ABadPortInTheSettingsIsRefusedBeforeAnySend)
{
    const struct {
        QString port;
        QString error;
    } cases[] = {
        {u"tv-port"_s,
            u"RemotePort 'tv-port' in "_s + path
                + u" is neither a service name nor a number from 0 to 65535"_s},
        // As --discover says it, and the options dialog: no TV listens there.
        {u"0"_s, u"no TV listens on port 0: give a port from 1 to 65535"_s},
        {u""_s, u"no TV listens on port 0: give a port from 1 to 65535"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        errors.clear();
        SettingsFile(path).writeStrings({{u"Samsung_TV"_s, u"RemoteHost"_s, u"127.0.0.1"_s},
            {u"Samsung_TV"_s, u"RemotePort"_s, c.port}});
        EXPECT_EQ(run(path), ExitCode::UsageError);
        EXPECT_EQ(errors, QStringList {c.error});
    }
}

} // namespace
